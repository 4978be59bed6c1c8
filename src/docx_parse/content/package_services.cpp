/*
 * Builds the list services on top of a style lookup, and hands out a section reader. The block
 * readers then reach styles, numbering and section properties through these callbacks.
 */
#include "docx_parse/content/package_services.hpp"

#include "docx_parse/numbering/list_marker.hpp"
#include "docx_parse/section/section_properties.hpp"

namespace docx_parse {

ListServices make_list_services(const StyleLookup& styles) {
    ListServices services;
    // Captures the lookup by reference, and `pPr` points into the style's own record, so both must
    // stay alive after this returns.
    services.find_style = [&styles](std::string_view id) -> std::optional<StyleParagraphInfo> {
        const StyleDefinition* style = styles.find(id);
        if (!style) return std::nullopt;
        StyleParagraphInfo info;
        if (style->pPr) info.pPr = &*style->pPr;
        if (style->basedOn) info.basedOn = *style->basedOn;
        return info;
    };
    services.render_list_marker = &render_list_marker;
    services.find_numbering_level = &find_numbering_level;
    return services;
}

std::function<SectionProperties(const platform::xml::XmlElement& sectPr)>
section_properties_reader() {
    return [](const platform::xml::XmlElement& sectPr) { return read_section_properties(sectPr); };
}

}  // namespace docx_parse
