/*
 * Rewrites the modification stamp of the core properties part as text. stamp_core_properties reads
 * the current part text from the store and builds each requested element with its text escaped. It
 * passes each element through with_element, which tries replace_simple_element first and falls
 * back to inserting before the closing coreProperties tag. The modified date and then the
 * last-modified-by name are applied to the same string, and the result is put back into the store.
 * When neither replacement nor insertion succeeds, the text stays as it was.
 */
#include "docx_parse/save/core_properties.hpp"

#include <fmt/format.h>

#include "docx_parse/save/text_patch.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::save {

namespace {

// The element if one can be put in, else the text as it was.
std::string with_element(std::string text, std::string_view name, std::string_view element) {
    // Replacement is tried before insertion so that a part which already has the element never
    // gets a second one.
    if (auto replaced = replace_simple_element(text, name, element)) return std::move(*replaced);
    if (auto inserted = insert_before_core_properties_end(text, element))
        return std::move(*inserted);
    return text;
}

}  // namespace

std::optional<std::string> replace_simple_element(std::string_view text, std::string_view name,
                                                  std::string_view element) {
    const std::string open = fmt::format("<{}", name);
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t at = tag_end(text, start + 1);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('<', at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string end_tag = fmt::format("</{}>", name);
    // The first '<' after the start tag must open the matching end tag. An element with child
    // elements, or an empty-tagged one, therefore gives nothing.
    if (text.substr(close, end_tag.size()) != end_tag) return std::nullopt;
    std::string out;
    out.reserve(text.size() + element.size());
    // Everything before the start tag and after the end tag is copied unchanged. For example,
    // '<a><x>old</x></a>' with name x and element '<x>new</x>' becomes '<a><x>new</x></a>'.
    out.append(text.substr(0, start)).append(element).append(text.substr(close + end_tag.size()));
    return out;
}

std::optional<std::string> insert_before_core_properties_end(std::string_view text,
                                                             std::string_view element) {
    return insert_before_first(text, "</cp:coreProperties>", element);
}

void stamp_core_properties(serializer::PartStore& store, const CoreStamp& stamp) {
    // When no stamp is asked for, the part is not even read.
    if (!stamp.update_modified_date && !stamp.modified_by) return;
    auto current = current_part_text(store, CORE_PROPERTIES_PART);
    // A package without the core properties part does not get one created.
    if (!current) return;
    std::string text = std::move(*current);
    if (stamp.update_modified_date) {
        const std::string element =
            fmt::format("<dcterms:modified xsi:type=\"dcterms:W3CDTF\">{}</dcterms:modified>",
                        serializer::escape_xml_text(stamp.now));
        text = with_element(std::move(text), "dcterms:modified", element);
    }
    // An empty name is treated like no name, so any existing lastModifiedBy element is kept.
    if (stamp.modified_by && !stamp.modified_by->empty()) {
        const std::string element = fmt::format("<cp:lastModifiedBy>{}</cp:lastModifiedBy>",
                                                serializer::escape_xml_text(*stamp.modified_by));
        text = with_element(std::move(text), "cp:lastModifiedBy", element);
    }
    // The part is stored even when no element could be placed; its text is then unchanged.
    store.put_part(CORE_PROPERTIES_PART, std::move(text));
}

}  // namespace docx_parse::save
