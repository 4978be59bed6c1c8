#include "docx_parse/serializer/borders.hpp"

#include "docx_parse/serializer/run_properties.hpp"

namespace docx_parse::serializer {

void write_border(XmlWriter& w, std::string_view side, const std::optional<BorderSpec>& border) {
    if (!border) return;
    w.start_element(side);
    w.attribute("w:val", border->style);
    // A "none" or "nil" side keeps the width, space and colour it was
    // written with: they are what a later change of style picks up.
    if (border->size) w.attribute("w:sz", format_integral_number(border->size));
    if (border->space) w.attribute("w:space", format_integral_number(border->space));
    if (const auto& color = border->color) {
        if (color->auto_.value_or(false))
            w.attribute("w:color", "auto");
        else
            write_text_attribute(w, "w:color", color->rgb);
        write_text_attribute(w, "w:themeColor", color->themeColor);
        write_text_attribute(w, "w:themeTint", color->themeTint);
        write_text_attribute(w, "w:themeShade", color->themeShade);
    }
    if (border->shadow.value_or(false)) w.attribute("w:shadow", "true");
    if (border->frame.value_or(false)) w.attribute("w:frame", "true");
    w.end_element();
}

void write_borders(XmlWriter& w, std::string_view name, const std::optional<Borders>& borders) {
    if (!borders) return;
    // Start and end are kept beside left and right, and cells may carry
    // diagonals: all of them are written so that no side is lost.
    const std::pair<std::string_view, const std::optional<BorderSpec>*> sides[] = {
        {"w:top", &borders->top},         {"w:left", &borders->left},
        {"w:start", &borders->start},     {"w:bottom", &borders->bottom},
        {"w:right", &borders->right},     {"w:end", &borders->end},
        {"w:insideH", &borders->insideH}, {"w:insideV", &borders->insideV},
        {"w:tl2br", &borders->tl2br},     {"w:tr2bl", &borders->tr2bl}};
    bool any = false;
    for (const auto& [side, border] : sides) any = any || border->has_value();
    if (!any) return;
    w.start_element(name);
    for (const auto& [side, border] : sides) write_border(w, side, *border);
    w.end_element();
}

}  // namespace docx_parse::serializer
