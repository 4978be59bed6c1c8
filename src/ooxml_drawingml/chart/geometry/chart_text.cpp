/*
 * Estimates text width as half an em per Unicode scalar plus letter spacing between scalars, and
 * turns a text, a resolved style and a place into a single Text primitive for the sink.
 */
#include "ooxml_drawingml/chart/geometry/chart_text.hpp"

#include <algorithm>

#include "platform/core/utf8.hpp"

namespace ooxml_drawingml::chart {

double simple_text_width(std::size_t characters, double font_size, double letter_spacing) {
    const double n = static_cast<double>(characters);
    // E.g. 10 characters at 12 px with 1 px spacing give 0.5*12*10 + 1*9 = 69 px; the inner max
    // stops an empty text from taking off one spacing, and the outer one stops negative spacing
    // from giving a negative width.
    return std::max(0.5 * font_size * n + letter_spacing * std::max(n - 1, 0.0), 0.0);
}

double simple_text_width(std::string_view text, double font_size, double letter_spacing) {
    return simple_text_width(platform::scalar_count(text), font_size, letter_spacing);
}

void emit_text(ChartPrimitiveSink& sink, std::string_view text, const ChartTextStyle& style,
               bool centered, double x, double baseline, double box_width) {
    // The negated comparison also rejects a NaN box width.
    if (!(box_width > 0) || text.empty() || sink.exhausted()) return;
    ChartPrimitive::Text out;
    out.text = platform::first_scalars(text, MAX_CHART_TEXT_CHARS);
    out.font_family = style.family;
    out.font_size = style.sizePx;
    out.letter_spacing = style.spacingPx;
    out.font_weight = style.weight;
    out.italic = style.italic;
    out.color = style.color;
    out.x = x;
    out.y = baseline;
    out.max_width = box_width;
    out.centered = centered;
    sink.emit({std::move(out)});
}

}  // namespace ooxml_drawingml::chart
