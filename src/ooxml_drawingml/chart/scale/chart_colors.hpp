#pragma once
// Colours as charts need them: a model colour resolved against the default
// theme palette into "#RRGGBB", the default series palette, hexadecimal
// colour texts and lists, and chart text properties settled into a complete
// text style.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "ooxml_drawingml/colors/color_value.hpp"

namespace ooxml_drawingml::chart {

inline constexpr std::array<std::string_view, 8> DEFAULT_SERIES_PALETTE = {
    "#4472C4", "#ED7D31", "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47", "#264478", "#9E480E"};

// The palette entry for the index modulo 8.
std::string default_series_color(std::uint64_t index);

// "#" and six upper-case hexadecimal digits, or nothing.
std::optional<std::string> resolve_drawing_color(const std::optional<ColorValue>& color);

// One to many hexadecimal digits (one leading '+') worth at most 255, / 255.
std::optional<double> parse_hex_byte_fraction(std::string_view text);

// The text with "#" in front unless it has one.
std::string hash_color_text(std::string_view text);

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};
std::optional<Rgb> parse_hex_rgb(std::string_view text);
std::optional<std::vector<Rgba>> hex_color_list(const std::vector<std::string>& texts);
// The mean of channel 0..3 (r, g, b, a) over a non-empty list, rounded down.
std::uint8_t average_channel(const std::vector<Rgba>& colors, int channel);

struct ChartTextStyle {
    std::string family;
    double sizePx = 10;
    double spacingPx = 0;
    std::uint16_t weight = 400;
    bool italic = false;
    std::string color;
    bool operator==(const ChartTextStyle&) const = default;
};

ChartTextStyle resolve_chart_text_style(const ChartTextProperties& properties,
                                        std::uint16_t default_weight, double default_size_px);

// Each property from the element's own text properties when they give it,
// else from the chart's.
ChartTextProperties merged_text_properties(const ChartTextProperties* element,
                                           const ChartTextProperties* chart);

// The merged properties resolved with weight 400 and 10 px by default.
ChartTextStyle element_text_style(const ChartTextProperties* element,
                                  const ChartTextProperties* chart);

}  // namespace ooxml_drawingml::chart
