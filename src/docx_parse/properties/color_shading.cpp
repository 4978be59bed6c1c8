/*
 * Turns colour attributes and `shd` elements into ColorValue and ShadingProperties records,
 * copying the text as written. read_shading reads each plain colour on its own through
 * color_value_from_attrs, which sets either auto_ or rgb. It then adds the `shd` theme attributes
 * to the same record. non_empty keeps both absent and empty attribute text out of the colour
 * fields.
 */
#include "docx_parse/properties/color_shading.hpp"

#include <string>

#include "docx_parse/properties/element_values.hpp"

namespace docx_parse {

namespace {

// Absent text and empty text both give nothing, so an empty attribute never becomes an empty
// string field.
std::optional<std::string> non_empty(std::optional<std::string_view> text) {
    if (!text || text->empty()) return std::nullopt;
    return std::string(*text);
}

}  // namespace

ColorValue color_value_from_attrs(std::optional<std::string_view> value,
                                  std::optional<std::string_view> theme_color,
                                  std::optional<std::string_view> theme_tint,
                                  std::optional<std::string_view> theme_shade) {
    ColorValue color;
    if (value && !value->empty()) {
        // Only the exact lower-case word means the automatic colour; "AUTO"
        // stays a (malformed) value for the consumer to judge.
        if (*value == "auto")
            color.auto_ = true;
        else
            color.rgb = std::string(*value);
    }
    // The theme fields are copied without regard to the value, so a tint with no value and no
    // theme colour still lands.
    color.themeColor = non_empty(theme_color);
    color.themeTint = non_empty(theme_tint);
    color.themeShade = non_empty(theme_shade);
    return color;
}

std::optional<ShadingProperties> read_shading(const platform::xml::XmlElement* shd) {
    using properties::w_attr;
    if (!shd) return std::nullopt;
    ShadingProperties shading;

    // The value is passed alone, so this record starts with only auto_ or rgb set; the theme
    // attributes below fill in the rest.
    if (auto value = w_attr(*shd, "color"); value && !value->empty())
        shading.color = color_value_from_attrs(value, {}, {}, {});
    // A theme colour with no plain colour still makes a colour record, which starts empty here.
    if (auto theme = w_attr(*shd, "themeColor"); theme && !theme->empty()) {
        if (!shading.color) shading.color = ColorValue{};
        shading.color->themeColor = std::string(*theme);
        // Tint and shade only mean something next to a theme colour, and an
        // empty one is kept: it is what the document wrote.
        if (auto tint = w_attr(*shd, "themeTint")) shading.color->themeTint = std::string(*tint);
        if (auto shade = w_attr(*shd, "themeShade"))
            shading.color->themeShade = std::string(*shade);
    }

    if (auto value = w_attr(*shd, "fill"); value && !value->empty())
        shading.fill = color_value_from_attrs(value, {}, {}, {});
    // As with the line colour, themeFill on its own is enough to create the fill.
    if (auto theme = w_attr(*shd, "themeFill"); theme && !theme->empty()) {
        if (!shading.fill) shading.fill = ColorValue{};
        shading.fill->themeColor = std::string(*theme);
    }
    // Unlike the line colour, the fill's tint and shade are read whenever there is a fill, even
    // without themeFill, and empty ones are dropped.
    if (shading.fill) {
        if (auto tint = w_attr(*shd, "themeFillTint"); tint && !tint->empty())
            shading.fill->themeTint = std::string(*tint);
        if (auto shade = w_attr(*shd, "themeFillShade"); shade && !shade->empty())
            shading.fill->themeShade = std::string(*shade);
    }

    if (auto pattern = w_attr(*shd, "val"); pattern && !pattern->empty())
        shading.pattern = std::string(*pattern);

    // A `shd` that holds only tints, shades or empty values reads as nothing, because a tint needs
    // a colour or fill to attach to.
    if (!shading.color && !shading.fill && !shading.pattern) return std::nullopt;
    return shading;
}

}  // namespace docx_parse
