#pragma once
// Chart text: one width estimate that every measure of the chart shares
// (no text is shaped), and the emitter that turns a text, a resolved style
// and a place into a Text primitive.

#include <cstddef>
#include <string_view>

#include "ooxml_drawingml/chart/geometry/chart_primitive.hpp"
#include "ooxml_drawingml/chart/scale/chart_colors.hpp"

namespace ooxml_drawingml::chart {

inline constexpr std::size_t MAX_CHART_TEXT_CHARS = 120;

// Half an em per character plus the letter spacing between characters.
double simple_text_width(std::string_view text, double font_size, double letter_spacing);
double simple_text_width(std::size_t characters, double font_size, double letter_spacing);

// One Text of at most 120 characters; nothing for an empty text, a box not
// wider than 0 or a spent budget.
void emit_text(ChartPrimitiveSink& sink, std::string_view text, const ChartTextStyle& style,
               bool centered, double x, double baseline, double box_width);

}  // namespace ooxml_drawingml::chart
