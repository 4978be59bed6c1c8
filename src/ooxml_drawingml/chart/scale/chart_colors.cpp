/*
 * Turns DrawingML colour descriptions into "#RRGGBB" text, and chart text properties into concrete
 * text styles. resolve_drawing_color starts from an explicit rgb or a named theme colour, applies
 * shade, then tint, then the HSL modulations of apply_hsl, and formats the result. The hex helpers
 * parse plain colours, colours with alpha, and lists of them. Text styles merge an element's
 * properties over the chart's member by member and fill what is still unset with fixed defaults,
 * resolving theme font references through a default theme built once.
 */
#include "ooxml_drawingml/chart/scale/chart_colors.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "ooxml_drawingml/theme/default_theme.hpp"
#include "platform/core/ascii_case.hpp"

namespace ooxml_drawingml::chart {

namespace {

// Maps theme colour names to 24-bit RGB values, matched by exact name in resolve_drawing_color; a
// name not listed resolves to 0x000000.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 16> THEME_PALETTE{{
    {"dk1", 0x000000},
    {"text1", 0x000000},
    {"lt1", 0xFFFFFF},
    {"background1", 0xFFFFFF},
    {"dk2", 0x44546A},
    {"text2", 0x44546A},
    {"lt2", 0xE7E6E6},
    {"background2", 0xE7E6E6},
    {"accent1", 0x4472C4},
    {"accent2", 0xED7D31},
    {"accent3", 0xA5A5A5},
    {"accent4", 0xFFC000},
    {"accent5", 0x5B9BD5},
    {"accent6", 0x70AD47},
    {"hlink", 0x0563C1},
    {"folHlink", 0x954F72},
}};

// Six characters as one hexadecimal number; a '+' may stand first.
std::optional<std::uint32_t> six_hex(std::string_view text) {
    // Any length other than six fails before parsing.
    if (text.size() != 6) return std::nullopt;
    return platform::parse_hex_number(text);
}

// Halves away from zero, then into a byte.
double channel_byte(double value) {
    // Example: 127.5 becomes 128, -3 becomes 0 and 300 becomes 255.
    return std::clamp(std::round(value), 0.0, 255.0);
}

// A modulation takes effect only when present, finite and not negative; 0 is allowed and drives
// its value to 0.
bool in_force_scale(const std::optional<double>& v) {
    return v && std::isfinite(*v) && *v >= 0;
}

void apply_hsl(std::array<double, 3>& rgb, const ColorValue& color) {
    const bool saturation = in_force_scale(color.saturationModulation);
    const bool luminance = in_force_scale(color.luminanceModulation);
    const bool offset = color.luminanceOffset && std::isfinite(*color.luminanceOffset) &&
                        *color.luminanceOffset != 0;
    // With nothing to apply, the channels stay exactly as they are, with no round trip through
    // HSL.
    if (!saturation && !luminance && !offset) return;
    const double r = rgb[0] / 255, g = rgb[1] / 255, b = rgb[2] / 255;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    double l = (max + min) / 2;
    const double d = max - min;
    double h = 0, s = 0;
    // A spread no larger than double epsilon is a grey, whose hue and saturation stay 0.
    if (d > 2.220446049250313e-16) {
        s = std::clamp(d / (1 - std::abs(2 * l - 1)), 0.0, 1.0);
        if (max == r) {
            double sector = std::fmod((g - b) / d, 6.0);
            if (sector < 0) sector += 6;
            h = 60 * sector;
        } else if (max == g) {
            h = 60 * ((b - r) / d + 2);
        } else {
            h = 60 * ((r - g) / d + 4);
        }
    }
    if (saturation) s = std::clamp(s * *color.saturationModulation, 0.0, 1.0);
    if (luminance) l = std::clamp(l * *color.luminanceModulation, 0.0, 1.0);
    if (offset) l = std::clamp(l + *color.luminanceOffset, 0.0, 1.0);
    const double c = (1 - std::abs(2 * l - 1)) * s;
    double hue = std::fmod(h, 360.0);
    if (hue < 0) hue += 360;
    const double h6 = hue / 60;
    const double x = c * (1 - std::abs(std::fmod(h6, 2.0) - 1));
    const double m = l - c / 2;
    // A hue below 360 gives h6 below 6; min keeps the index within ORDER's six rows regardless.
    const int sector = std::min(static_cast<int>(h6), 5);
    // Each row places c, x and 0 into r, g and b for one 60-degree sector; for example, sector 1
    // gives (x, c, 0).
    static constexpr int ORDER[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1},
                                        {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
    const double parts[3] = {c, x, 0};
    for (int i = 0; i < 3; ++i) {
        rgb[i] = channel_byte(std::clamp(parts[ORDER[sector][i]] + m, 0.0, 1.0) * 255);
    }
}

// A family name as written, or the typeface a theme font reference ("+mn-lt",
// "+mj-lt") names. Chart input carries no theme, and its colours resolve
// against the default one already, so its fonts do too. A reference never
// leaves a text without a family.
std::string font_family(std::string_view font) {
    if (!font.starts_with('+')) return std::string(font);
    // Built once: text styles are resolved for every label a chart draws.
    static const Theme THEME = default_theme();
    std::string typeface = resolve_theme_font_ref(&THEME, font);
    if (typeface.empty()) typeface = resolve_theme_font_ref(&THEME, "+mn-lt");
    return typeface;
}

}  // namespace

// Wraps modulo the palette size, so any index, however large, picks an entry.
std::string default_series_color(std::uint64_t index) {
    return std::string(DEFAULT_SERIES_PALETTE[index % DEFAULT_SERIES_PALETTE.size()]);
}

// Example: "80" gives 128/255, about 0.502.
std::optional<double> parse_hex_byte_fraction(std::string_view text) {
    const auto value = platform::parse_hex_number(text, 255);
    if (!value) return std::nullopt;
    return *value / 255.0;
}

std::optional<std::string> resolve_drawing_color(const std::optional<ColorValue>& color) {
    if (!color) return std::nullopt;
    std::optional<std::uint32_t> base;
    // rgb takes precedence over themeColor. With neither, or with an rgb that is not six hex
    // digits after an optional '#', there is no colour.
    if (color->rgb) {
        std::string_view text = *color->rgb;
        if (text.starts_with('#')) text.remove_prefix(1);
        base = six_hex(text);
    } else if (color->themeColor) {
        base = 0x000000;
        for (const auto& [name, value] : THEME_PALETTE) {
            if (name == *color->themeColor) base = value;
        }
    }
    if (!base) return std::nullopt;
    std::array<double, 3> rgb{double((*base >> 16) & 0xFF), double((*base >> 8) & 0xFF),
                              double(*base & 0xFF)};
    // Shade scales each channel toward black, then tint blends toward white, both before the HSL
    // step. Example: tint "80" on a 0 channel gives (1 - 128/255) * 255 = 127.
    if (color->themeShade) {
        if (const auto s = parse_hex_byte_fraction(*color->themeShade)) {
            for (double& c : rgb) c = channel_byte(c * *s);
        }
    }
    if (color->themeTint) {
        if (const auto t = parse_hex_byte_fraction(*color->themeTint)) {
            for (double& c : rgb) c = channel_byte(c * *t + (1 - *t) * 255);
        }
    }
    apply_hsl(rgb, *color);
    // Every path leaves the channels rounded and within 0..255, so each prints as two uppercase
    // hex digits.
    return fmt::format("#{:02X}{:02X}{:02X}", unsigned(rgb[0]), unsigned(rgb[1]), unsigned(rgb[2]));
}

// Adds a leading '#' only when it is missing: "FF0000" and "#FF0000" both give "#FF0000".
std::string hash_color_text(std::string_view text) {
    if (text.starts_with('#')) return std::string(text);
    return std::string("#").append(text);
}

// Reads six hex digits after an optional '#', two per channel; a negative result from
// ascii_hex_byte marks a pair that is not valid.
std::optional<Rgb> parse_hex_rgb(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::array<std::uint8_t, 3> bytes{};
    for (int i = 0; i < 3; ++i) {
        // A '+' stands for a high digit of 0.
        const char hi = text[2 * i] == '+' ? '0' : text[2 * i];
        const int byte = platform::ascii_hex_byte(hi, text[2 * i + 1]);
        if (byte < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(byte);
    }
    return Rgb{bytes[0], bytes[1], bytes[2]};
}

// All or nothing: each entry needs six digits, or eight with alpha last, after an optional '#'.
// Any other length or a bad pair fails the whole list. An empty input gives an empty list rather
// than nothing, and alpha defaults to 255.
std::optional<std::vector<Rgba>> hex_color_list(const std::vector<std::string>& texts) {
    std::vector<Rgba> colors;
    colors.reserve(texts.size());
    for (std::string_view text : texts) {
        if (text.starts_with('#')) text.remove_prefix(1);
        std::optional<Rgb> rgb;
        std::uint8_t alpha = 255;
        if (text.size() == 6) {
            rgb = parse_hex_rgb(text);
        } else if (text.size() == 8) {
            rgb = parse_hex_rgb(text.substr(0, 6));
            const int byte = platform::ascii_hex_byte(text[6], text[7]);
            if (byte < 0) return std::nullopt;
            alpha = static_cast<std::uint8_t>(byte);
        }
        if (!rgb) return std::nullopt;
        colors.push_back({rgb->r, rgb->g, rgb->b, alpha});
    }
    return colors;
}

// A truncating integer mean: 255 and 0 average to 127. Channels 0 to 3 are r, g, b and a, and
// other numbers are clamped into that range; an empty list gives 0.
std::uint8_t average_channel(const std::vector<Rgba>& colors, int channel) {
    if (colors.empty()) return 0;
    std::uint64_t sum = 0;
    for (const Rgba& c : colors) {
        const std::uint8_t values[4] = {c.r, c.g, c.b, c.a};
        sum += values[std::clamp(channel, 0, 3)];
    }
    return static_cast<std::uint8_t>(sum / colors.size());
}

ChartTextStyle resolve_chart_text_style(const ChartTextProperties& properties,
                                        std::uint16_t default_weight, double default_size_px) {
    ChartTextStyle style;
    // An explicit bold gives 700 or 400; otherwise the caller's default weight applies.
    style.weight = properties.bold ? (*properties.bold ? 700 : 400) : default_weight;
    // Points become pixels at 4/3, so 12 pt gives 16 px, clamped to 1..400. A missing, non-finite
    // or non-positive size takes the default.
    style.sizePx = properties.sizePt && std::isfinite(*properties.sizePt) && *properties.sizePt > 0
                       ? std::clamp(*properties.sizePt * 4 / 3, 1.0, 400.0)
                       : default_size_px;
    style.family = properties.font && !properties.font->empty() ? font_family(*properties.font)
                                                                : "Calibri, sans-serif";
    // Spacing converts the same way but may be negative; it is clamped to -400..400 and defaults
    // to 0.
    style.spacingPx = properties.spacingPt && std::isfinite(*properties.spacingPt)
                          ? std::clamp(*properties.spacingPt * 4 / 3, -400.0, 400.0)
                          : 0;
    style.italic = properties.italic.value_or(false);
    style.color = properties.color && !properties.color->empty()
                      ? hash_color_text(*properties.color)
                      : "#222222";
    return style;
}

// Each member comes from the element when set there, else from the chart, which may leave it
// unset; with both pointers null, every member stays unset.
ChartTextProperties merged_text_properties(const ChartTextProperties* element,
                                           const ChartTextProperties* chart) {
    ChartTextProperties merged;
    const auto take = [&](auto member) {
        if (element != nullptr && element->*member) {
            merged.*member = element->*member;
        } else if (chart != nullptr) {
            merged.*member = chart->*member;
        }
    };
    take(&ChartTextProperties::sizePt);
    take(&ChartTextProperties::spacingPt);
    take(&ChartTextProperties::font);
    take(&ChartTextProperties::color);
    take(&ChartTextProperties::bold);
    take(&ChartTextProperties::italic);
    return merged;
}

ChartTextStyle element_text_style(const ChartTextProperties* element,
                                  const ChartTextProperties* chart) {
    // Element text defaults to weight 400 and 10 px.
    return resolve_chart_text_style(merged_text_properties(element, chart), 400, 10);
}

}  // namespace ooxml_drawingml::chart
