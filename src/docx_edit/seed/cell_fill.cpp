/*
 * Resolves a table cell's shading fill to an uppercase hex string, or to nothing. The JSON form
 * and the parsed record are both reduced to a FillColour and share one path. An auto fill gives
 * nothing. A theme colour, when a theme is given, is looked up through its scheme slot and then
 * tinted or shaded. Otherwise the rgb text is returned in upper case without leading hashes.
 */
#include "docx_edit/seed/cell_fill.hpp"

#include <fmt/format.h>
#include <cmath>

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/record_access.hpp"
#include "docx_edit/seed/style_context.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_edit::seed {

namespace {

struct ThemeSlot {
    std::string_view name;
    std::string_view slot;
};
// Maps each accepted theme colour name, aliases included, to the key read from the theme's
// colorScheme. Lookup is a linear, exact, case-sensitive match.
constexpr ThemeSlot THEME_SLOTS[] = {{"dk1", "dk1"},           {"tx1", "dk1"},
                                     {"dark1", "dk1"},         {"text1", "dk1"},
                                     {"lt1", "lt1"},           {"bg1", "lt1"},
                                     {"light1", "lt1"},        {"background1", "lt1"},
                                     {"dk2", "dk2"},           {"tx2", "dk2"},
                                     {"dark2", "dk2"},         {"text2", "dk2"},
                                     {"lt2", "lt2"},           {"bg2", "lt2"},
                                     {"light2", "lt2"},        {"background2", "lt2"},
                                     {"accent1", "accent1"},   {"accent2", "accent2"},
                                     {"accent3", "accent3"},   {"accent4", "accent4"},
                                     {"accent5", "accent5"},   {"accent6", "accent6"},
                                     {"hlink", "hlink"},       {"hyperlink", "hlink"},
                                     {"folHlink", "folHlink"}, {"followedHyperlink", "folHlink"}};

std::optional<std::string_view> scheme_slot(std::string_view name) {
    for (const ThemeSlot& entry : THEME_SLOTS)
        if (entry.name == name) return entry.slot;
    return std::nullopt;
}

// Strips every leading '#', so "##ff0000" gives "ff0000".
std::string_view without_leading_hashes(std::string_view text) {
    while (text.starts_with('#')) text.remove_prefix(1);
    return text;
}

// Two bytes as a hexadecimal number; a leading "+" is read as a sign.
std::uint32_t channel(std::string_view pair) {
    // A pair that does not parse counts as 0.
    return platform::parse_hex_number(pair).value_or(0);
}

// Rounds to nearest and clamps to 0..255, with NaN giving 0, so a channel never spills into its
// neighbour's bits.
std::uint32_t clamp_channel(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::round(value);
    if (rounded < 0) return 0;
    if (rounded > 255) return 255;
    return static_cast<std::uint32_t>(rounded);
}

template <class Step>
Rgb24 map_channels(Rgb24 colour, Step step) {
    Rgb24 out = 0;
    for (int shift : {16, 8, 0}) {
        const double c = static_cast<double>((colour >> shift) & 0xFF);
        out |= clamp_channel(step(c)) << shift;
    }
    return out;
}

// What the fill resolution reads of a shading's fill colour.
struct FillColour {
    bool is_auto = false;
    std::optional<std::string_view> theme_color;
    std::optional<std::string_view> rgb;
    std::optional<std::string_view> theme_tint;
    std::optional<std::string_view> theme_shade;
};

std::string theme_fill(const FillColour& fill, const JsonValue* theme,
                       std::string_view theme_color) {
    // The scheme's text for the slot wins. An unknown name or a missing scheme entry falls back to
    // the fill's own rgb, then to six zeros.
    std::optional<std::string_view> text;
    if (const auto slot = scheme_slot(theme_color))
        text = text_member(member(theme, "colorScheme"), *slot);
    if (!text) text = fill.rgb;
    std::string_view trimmed = without_leading_hashes(text.value_or("000000"));
    // Keeps at most the first six characters and left-pads with zeros, so "F0F" becomes "000F0F".
    std::string six(trimmed.substr(0, std::min<std::size_t>(trimmed.size(), 6)));
    if (six.size() < 6) six.insert(0, 6 - six.size(), '0');
    Rgb24 colour = (channel(six.substr(0, 2)) << 16) | (channel(six.substr(2, 2)) << 8) |
                   channel(six.substr(4, 2));
    // A tint takes priority over a shade, and at most one is applied.
    if (fill.theme_tint)
        colour = tint_channels(colour, hex_byte_fraction(*fill.theme_tint));
    else if (fill.theme_shade)
        colour = shade_channels(colour, hex_byte_fraction(*fill.theme_shade));
    // Always writes exactly six uppercase hex digits.
    return fmt::format("{:02X}{:02X}{:02X}", (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                       colour & 0xFF);
}

std::optional<std::string> resolve_fill(const FillColour& fill, const JsonValue* theme) {
    // The order matters: auto wins over everything, then a theme colour (only when a theme is
    // given), then rgb. An absent rgb, or one equal to "auto", gives nothing.
    if (fill.is_auto) return std::nullopt;
    if (fill.theme_color && theme) return theme_fill(fill, theme, *fill.theme_color);
    if (!fill.rgb || *fill.rgb == "auto") return std::nullopt;
    // The plain rgb is passed on at whatever length it has; only the theme path pads to six
    // digits.
    return platform::ascii_uppercase(without_leading_hashes(*fill.rgb));
}

}  // namespace

// Blends toward white: f=1 keeps the channel and f=0 gives 255. Example: f=0.5 on 64 gives
// 32+127.5=159.5, which rounds to 160.
Rgb24 tint_channels(Rgb24 colour, double f) {
    return map_channels(colour, [f](double c) { return c * f + (1 - f) * 255; });
}

// Scales toward black: f=0.5 on 200 gives 100.
Rgb24 shade_channels(Rgb24 colour, double f) {
    return map_channels(colour, [f](double c) { return c * f; });
}

// Each level must be an object. A missing or non-object formatting, shading or fill gives nothing.
std::optional<std::string> resolve_cell_fill(const JsonValue* formatting, const JsonValue* theme) {
    const JsonValue* shading =
        formatting && formatting->is_object() ? member(formatting, "shading") : nullptr;
    const JsonValue* fill = shading && shading->is_object() ? member(shading, "fill") : nullptr;
    if (!fill || !fill->is_object()) return std::nullopt;
    return resolve_fill(FillColour{truthy(member(fill, "auto")), text_member(fill, "themeColor"),
                                   text_member(fill, "rgb"), text_member(fill, "themeTint"),
                                   text_member(fill, "themeShade")},
                        theme);
}

std::optional<std::string> resolve_cell_fill(const docx_parse::TableCellFormatting& formatting,
                                             const JsonValue* theme) {
    // No shading or no fill gives nothing, and a missing auto flag counts as false.
    if (!formatting.shading || !formatting.shading->fill) return std::nullopt;
    const docx_parse::ColorValue& fill = *formatting.shading->fill;
    return resolve_fill(FillColour{fill.auto_.value_or(false), optional_view(fill.themeColor),
                                   optional_view(fill.rgb), optional_view(fill.themeTint),
                                   optional_view(fill.themeShade)},
                        theme);
}

}  // namespace docx_edit::seed
