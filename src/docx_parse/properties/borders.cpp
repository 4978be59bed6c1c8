/*
 * Reads one border side's attributes into a BorderSpec and gathers the ten table sides into a
 * Borders set, which is absent when no side element exists.
 */
#include "docx_parse/properties/borders.hpp"

#include "docx_parse/properties/color_shading.hpp"
#include "docx_parse/properties/element_values.hpp"

namespace docx_parse {

namespace {

// An empty value counts as missing, so color="" alone does not produce a color.
std::optional<std::string_view> counted(const platform::xml::XmlElement& side,
                                        const platform::xml::XmlName& name) {
    auto value = properties::w_attr(side, name);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<BorderSpec> read_border_spec(const platform::xml::XmlElement* side) {
    if (!side) return std::nullopt;
    BorderSpec border;
    // The style is kept even when empty, unlike the color attributes.
    if (auto style = properties::w_attr(*side, "val")) border.style = std::string(*style);

    auto color = counted(*side, "color");
    auto theme_color = counted(*side, "themeColor");
    auto theme_tint = counted(*side, "themeTint");
    auto theme_shade = counted(*side, "themeShade");
    // A color is built only when at least one of the four has a value; the builder still gets all
    // four, absent or not.
    if (color || theme_color || theme_tint || theme_shade)
        border.color = color_value_from_attrs(color, theme_color, theme_tint, theme_shade);

    border.size = properties::w_number(*side, "sz");
    border.space = properties::w_number(*side, "space");
    border.shadow = properties::strict_true(*side, "shadow");
    border.frame = properties::strict_true(*side, "frame");
    return border;
}

std::optional<Borders> read_border_set(const platform::xml::XmlElement* container) {
    if (!container) return std::nullopt;
    auto side = [&](const platform::xml::XmlName& name) {
        return read_border_spec(container->child("w", name));
    };
    Borders borders;
    borders.top = side("top");
    borders.bottom = side("bottom");
    borders.left = side("left");
    borders.right = side("right");
    borders.insideH = side("insideH");
    borders.insideV = side("insideV");
    borders.start = side("start");
    borders.end = side("end");
    borders.tl2br = side("tl2br");
    borders.tr2bl = side("tr2bl");
    // Each side is absent only when its element is missing, so a set equal to the default means
    // none of the ten was written.
    if (borders == Borders{}) return std::nullopt;
    return borders;
}

}  // namespace docx_parse
