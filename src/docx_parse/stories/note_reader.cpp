/*
 * Reads one footnotes or endnotes part. The part is found by case-insensitive name and parsed
 * under the parse budget. Each w:footnote or w:endnote child is counted against the budget, typed,
 * and read with the body's block reader. Notes holding markup the model does not read get the
 * namespace bindings they need. Notes with customXml or bookmark children also keep their own XML
 * text, with those bindings merged into the start tag. split_separator_notes then sorts a finished
 * list by note type.
 */
#include "docx_parse/stories/note_reader.hpp"

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/stories/story_part.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/namespaces.hpp"
#include "docx_parse/xml/source_ordinal.hpp"
#include "platform/core/expected.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse {
namespace {

using platform::xml::XmlElement;

bool is_separator_type(std::string_view note_type) {
    return note_type == "separator" || note_type == "continuationSeparator" ||
           note_type == "continuationNotice";
}

std::string note_type_of(const XmlElement& note) {
    const auto written = note.attribute("w", "type");
    // Any other written type, or a missing one, is reported as normal.
    if (written && is_separator_type(*written)) return std::string(*written);
    return "normal";
}

// Only direct children are checked, so customXml or bookmarks nested deeper do not trigger the
// verbatim copy.
bool has_verbatim_child(const XmlElement& note) {
    for (const XmlElement& child : note.elements()) {
        const std::string_view local = child.local_name();
        if (local == "customXml" || local == "bookmarkStart" || local == "bookmarkEnd") return true;
    }
    return false;
}

// The part root's declarations and ignorable list, then the note's own
// declarations that the root does not make. The root's other attributes are
// the root's: carried onto the note they would be written there once and
// lost by the next save.
std::vector<RawAttribute> note_bindings(const std::vector<RawAttribute>& root_bindings,
                                        const XmlElement& note) {
    std::vector<RawAttribute> bindings;
    std::unordered_set<std::string_view> listed;
    for (const RawAttribute& binding : root_bindings) {
        const std::string_view name = binding.name;
        if (!name.starts_with("xmlns:") && name != "mc:Ignorable") continue;
        bindings.push_back(binding);
        listed.insert(name);
    }
    for (const auto& attribute : note.attributes()) {
        // insert fails for a name already taken from the root, so the root's binding wins over the
        // note's binding of the same name.
        if (!attribute.name.starts_with("xmlns:") || !listed.insert(attribute.name).second)
            continue;
        bindings.push_back({std::string(attribute.name), std::string(attribute.value)});
    }
    return bindings;
}

void append_attribute_value(std::string_view value, std::string& out) {
    // Quotes are escaped because the value is placed between double quotes. White space is escaped
    // as well, per the flags.
    platform::xml::escape_xml(value,
                              platform::xml::ESCAPE_QUOTE | platform::xml::ESCAPE_WHITE_SPACE, out);
}

// The note as written, with the bindings its foreign markup needs added
// to its start tag so the text stands on its own.
std::string verbatim_note_xml(const XmlElement& note, const std::vector<RawAttribute>& bindings) {
    std::string xml = note.to_xml_string();
    std::unordered_set<std::string_view> carried;
    // Attributes the note already writes are skipped, so no name appears twice in the start tag.
    for (const auto& attribute : note.attributes()) carried.insert(attribute.name);
    std::string extra;
    for (const RawAttribute& binding : bindings) {
        if (carried.contains(binding.name)) continue;
        extra += ' ';
        extra += binding.name;
        extra += "=\"";
        append_attribute_value(binding.value, extra);
        extra += '"';
    }
    if (extra.empty()) return xml;
    // Attribute values are written with '>' escaped, so the first '>' ends
    // the start tag.
    std::size_t end = xml.find('>');
    if (end == std::string::npos) return xml;
    // For a self-closing tag such as <w:footnote w:id="1"/>, end steps back from '>' to '/', so
    // the added attributes go before the slash.
    if (end > 0 && xml[end - 1] == '/') --end;
    xml.insert(end, extra);
    return xml;
}

}  // namespace

// Depth-first walk with an explicit stack, so nesting depth costs heap rather than call stack.
// Children are pushed in reverse so they pop in document order, and the first captured name ends
// the walk.
bool contains_foreign_markup(const XmlElement& element) {
    std::vector<const XmlElement*> pending{&element};
    while (!pending.empty()) {
        const XmlElement* current = pending.back();
        pending.pop_back();
        if (is_captured_element_name(current->name())) return true;
        const auto children = current->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (const XmlElement* child = it->element()) pending.push_back(child);
        }
    }
    return false;
}

std::expected<std::vector<Note>, DocxReadError> read_note_part(
    std::span<const PackageEntry> entries, std::string_view part_name, NoteKind kind,
    const RelationshipMap& main_relationships, const ReadingContext& context) {
    const PackageEntry* entry = find_part_entry_ci(entries, part_name);
    // A missing part gives no notes rather than an error.
    if (entry == nullptr) return std::vector<Note>{};
    ParseBudget& budget = *context.budget;
    auto own_relationships = TDX_TRY(read_story_relationships(entries, entry->name, budget));
    const RelationshipMap* relationships =
        own_relationships ? &*own_relationships : &main_relationships;
    const XmlTree tree = TDX_TRY(read_part_tree(entry->data, entry->name, budget, PartText::Kept));
    const XmlElement* root = tree.root();
    if (root == nullptr) return std::vector<Note>{};
    const bool footnote = kind == NoteKind::Footnote;
    // A root of the other kind, such as endnotes inside a footnote part, also gives no notes.
    if (platform::xml::local_name(root->name()) != (footnote ? "footnotes" : "endnotes")) {
        return std::vector<Note>{};
    }

    const StoryContext part_context = story_context(context, entry->name, relationships);
    const std::vector<RawAttribute> root_bindings = custom_root_bindings_of(*root);
    std::vector<Note> notes;
    for (const XmlElement& element :
         root->elements_matching("w", footnote ? "footnote" : "endnote")) {
        // A budget error here ends the whole part read, discarding the notes gathered so far.
        TDX_TRY_VOID(budget.count_note(entry->name));
        Note note;
        note.type = footnote ? "footnote" : "endnote";
        note.noteType = note_type_of(element);
        note.content = TDX_TRY(
            read_blocks(part_context.blocks, element, 0, RenderedBreaks::Recorded, &note.wrappers));
        // Bindings are computed only for notes with foreign markup. Other notes keep an empty
        // list, so their verbatim copy gains no attributes.
        if (contains_foreign_markup(element))
            note.customRootBindings = note_bindings(root_bindings, element);
        if (has_verbatim_child(element)) {
            note.verbatimXml = verbatim_note_xml(element, note.customRootBindings);
            // The source ordinal is recorded only for verbatim notes, and only when the budget
            // asks for it.
            if (budget.record_source_ordinals()) {
                note.sourceOrdinal = find_source_ordinal(element);
            }
        }
        // A missing or unreadable w:id becomes 0.
        note.id = element.attribute_number("w", "id").value_or(0);
        notes.push_back(std::move(note));
    }
    return notes;
}

// Takes the list by value and moves each note out of it.
SplitNotes split_separator_notes(std::vector<Note> notes) {
    SplitNotes split;
    for (Note& note : notes) {
        auto& list = is_separator_type(note.noteType) ? split.separators : split.notes;
        list.push_back(std::move(note));
    }
    return split;
}

}  // namespace docx_parse
