/*
 * Reads one `w:fldSimple` into a SimpleField: the instruction from `w:instr`, the type derived
 * from it, the lock and dirty flags, and the element's other attributes kept as written. The
 * field's nested inline content is then read as its result. fill_simple_field copies each run of
 * that result into the flat content list and keeps every item but bookmarks as a structured
 * result, which is also wrapped in a version-1 field tree.
 */
#include "docx_parse/content/simple_field_reader.hpp"

#include <string>
#include <utility>

#include "docx_parse/content/field_assembler.hpp"
#include "docx_parse/content/inline_reader.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse {

using platform::xml::XmlElement;

namespace {

// Bookmarks inside a field's result are not part of it. Everything else
// stays, markup kept as written included: tracked changes inside the
// result arrive that way and would be lost to a save otherwise.
[[gnu::noinline]] void fill_simple_field(SimpleField& field, std::vector<InlineNode>&& items) {
    std::vector<InlineNode> kept;
    kept.reserve(items.size());
    for (InlineNode& item : items) {
        if (platform::holds_unboxed<BookmarkStart>(item.value) ||
            std::holds_alternative<BookmarkEnd>(item.value))
            continue;
        // Runs go both to the flat content list and to the structured result; other items, such as
        // markup kept as written, reach only the structured result.
        if (const Run* run = std::get_if<Run>(&item.value)) field.content.push_back(*run);
        kept.push_back(std::move(item));
    }
    // A result that is empty or holds only bookmarks leaves structuredResult and fieldTree unset.
    if (kept.empty()) return;
    field.structuredResult = StructuredFieldContent{std::move(kept), std::nullopt};
    StructuredFieldTree tree;
    tree.version = 1;
    // Copy assignment gives the tree its own copy of the structured result, so both fields
    // describe the same content.
    tree.result = field.structuredResult;
    field.fieldTree = std::move(tree);
}

}  // namespace

std::expected<SimpleField, DocxReadError> read_simple_field(const XmlElement& element,
                                                            const BlockReadContext& context,
                                                            std::uint64_t depth,
                                                            RunTextMode text_mode) {
    SimpleField field;
    // A missing `w:instr` reads as an empty instruction.
    field.instruction = std::string(element.attribute("w", "instr").value_or(""));
    field.fieldType = field_type_from_instruction(field.instruction);
    field.fldLock = properties::strict_true(element, "fldLock");
    field.dirty = properties::strict_true(element, "dirty");
    static constexpr std::string_view READ[] = {"instr"};
    field.keptAttributes = properties::kept_own_attributes(element, READ);
    if (field.keptAttributes) {
        // A `w:fldLock` or `w:dirty` whose value is exactly "true" is dropped from the kept list;
        // any other value of these attributes stays as written.
        std::erase_if(*field.keptAttributes, [](const RawAttribute& a) {
            return (a.name == "w:fldLock" || a.name == "w:dirty") && a.value == "true";
        });
        // An emptied list becomes nullopt, so a field with no further attributes keeps none.
        if (field.keptAttributes->empty()) field.keptAttributes = std::nullopt;
    }
    // The flags and attributes are set first; an error from the nested read leaves through TDX_TRY
    // before the result is filled.
    fill_simple_field(field,
                      TDX_TRY(read_nested_inline_content(element, context, depth, text_mode)));
    return field;
}

}  // namespace docx_parse
