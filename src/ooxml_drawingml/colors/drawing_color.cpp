/*
 * Reads one DrawingML colour choice from a list of XML children into a ColorValue record, filling
 * either the rgb hex text or a theme slot name. The sRGB and scheme forms then pass their own
 * children to apply_color_modifiers, which stores tint and shade as hex bytes and the four
 * percentage modifiers as fractions; the system and preset forms take no modifiers. Nothing here
 * converts between colour spaces or applies a modifier to the colour.
 */
#include "ooxml_drawingml/colors/drawing_color.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "platform/core/saturating.hpp"
#include "platform/xml/queries.hpp"

namespace ooxml_drawingml {

namespace {

using platform::xml::ElementChildren;
using platform::xml::XmlElement;
using platform::xml::XmlNode;

constexpr double PERCENT_UNITS = 100000;
constexpr double MAX_PERCENT = 1000000;

// Only the first child whose qualified name matches counts; a later duplicate is ignored, and no
// match gives nullptr, which the readers below treat as absent.
const XmlElement* first_named(std::span<const XmlNode> children, std::string_view qualified) {
    const ElementChildren named(children, ElementChildren::Filter::QualifiedName, {}, qualified);
    const auto first = named.begin();
    return first == named.end() ? nullptr : &*first;
}

// Scheme names as the theme's colour slots know them; anything else,
// the placeholder colour "phClr" included, stands for dk1.
std::string scheme_slot(std::string_view value) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> RENAMED{{
        {"tx1", "text1"},
        {"tx2", "text2"},
        {"bg1", "background1"},
        {"bg2", "background2"},
    }};
    static constexpr std::array<std::string_view, 12> KEPT{
        "dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
        "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
    // Abbreviations are checked before the names kept as written; a name in neither table falls
    // back to dk1.
    for (const auto& [read, stored] : RENAMED) {
        if (value == read) return std::string(stored);
    }
    for (std::string_view kept : KEPT) {
        if (value == kept) return std::string(kept);
    }
    return "dk1";
}

// Only these eight names are known; any other preset name gives nothing, and read_drawing_color
// then returns no colour at all.
std::optional<std::string_view> preset_rgb(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> PRESETS{{
        {"red", "FF0000"},
        {"green", "00FF00"},
        {"blue", "0000FF"},
        {"yellow", "FFFF00"},
        {"magenta", "FF00FF"},
        {"cyan", "00FFFF"},
        {"black", "000000"},
        {"white", "FFFFFF"},
    }};
    for (const auto& [known, rgb] : PRESETS) {
        if (known == name) return rgb;
    }
    return std::nullopt;
}

std::optional<double> modifier_value(const XmlElement* element) {
    if (element == nullptr) return std::nullopt;
    // An element without a val attribute counts as no modifier.
    const auto text = element->attribute_named("val");
    if (!text) return std::nullopt;
    return platform::xml::parse_leading_number(*text);
}

std::optional<double> percentage(const XmlElement* element) {
    const auto value = modifier_value(element);
    // Values are in 100000ths, so 50000 gives 0.5 and the bound 1000000 gives 10; a negative value
    // or one past the bound gives nothing rather than a clamped value.
    if (!value || *value < 0 || *value > MAX_PERCENT) return std::nullopt;
    return *value / PERCENT_UNITS;
}

}  // namespace

std::string tint_shade_byte(double value) {
    // Scales 100000ths to 0..255, rounding half up: 50000 gives 127.5 + 0.5 = 128, written "80";
    // 100000 gives 255, "FF".
    const std::int64_t n = platform::saturate_from_float<std::int64_t>(
        std::floor(value / PERCENT_UNITS * 255 + 0.5));
    // A negative byte is written as its two's-complement bit pattern.
    return fmt::format("{:02X}", static_cast<std::uint64_t>(n));
}

void apply_color_modifiers(ColorValue& color, std::span<const XmlNode> children) {
    // Shade and tint are written only when present and are not range-checked, so an absent one
    // leaves what the record already held.
    if (const auto shade = modifier_value(first_named(children, "a:shade"))) {
        color.themeShade = tint_shade_byte(*shade);
    }
    if (const auto tint = modifier_value(first_named(children, "a:tint"))) {
        color.themeTint = tint_shade_byte(*tint);
    }
    // The four percentages are always assigned, so a missing element clears any earlier value to
    // nothing.
    color.luminanceModulation = percentage(first_named(children, "a:lumMod"));
    color.luminanceOffset = percentage(first_named(children, "a:lumOff"));
    color.saturationModulation = percentage(first_named(children, "a:satMod"));
    color.alpha = percentage(first_named(children, "a:alpha"));
}

std::optional<ColorValue> read_drawing_color(std::span<const XmlNode> children) {
    // An sRGB element without val does not end the search; the scheme, system and preset forms are
    // tried next.
    if (const XmlElement* srgb = first_named(children, "a:srgbClr")) {
        if (const auto value = srgb->attribute_named("val")) {
            ColorValue color;
            color.rgb = std::string(*value);
            apply_color_modifiers(color, srgb->children());
            return color;
        }
    }
    if (const XmlElement* scheme = first_named(children, "a:schemeClr")) {
        if (const auto value = scheme->attribute_named("val")) {
            ColorValue color;
            color.themeColor = scheme_slot(*value);
            apply_color_modifiers(color, scheme->children());
            return color;
        }
    }
    if (const XmlElement* system = first_named(children, "a:sysClr")) {
        ColorValue color;
        // The lastClr attribute becomes the rgb text, black when it is missing.
        color.rgb = std::string(system->attribute_named("lastClr").value_or("000000"));
        return color;
    }
    if (const XmlElement* preset = first_named(children, "a:prstClr")) {
        const auto rgb = preset_rgb(preset->attribute_named("val").value_or(""));
        if (!rgb) return std::nullopt;
        ColorValue color;
        color.rgb = std::string(*rgb);
        return color;
    }
    return std::nullopt;
}

}  // namespace ooxml_drawingml
