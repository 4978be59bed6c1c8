/*
 * Builds the ListServices for a story read: a style lookup that captures the map by reference,
 * plus the numbering readers' marker renderer and level finder.
 */
#include "docx_parse/styles/list_services.hpp"

#include "docx_parse/numbering/list_marker.hpp"

namespace docx_parse {

ListServices make_list_services(const StyleMap& styles) {
    ListServices services;
    services.find_style = [&styles](std::string_view style_id) -> std::optional<StyleParagraphInfo> {
        const StyleDefinition* style = styles.find(style_id);
        if (style == nullptr) return std::nullopt;
        StyleParagraphInfo info;
        // Points into the map's own definition, so it stays valid only while the map lives.
        info.pPr = style->pPr ? &*style->pPr : nullptr;
        if (style->basedOn) info.basedOn = *style->basedOn;
        return info;
    };
    services.render_list_marker = render_list_marker;
    services.find_numbering_level = find_numbering_level;
    return services;
}

}  // namespace docx_parse
