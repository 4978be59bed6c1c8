#pragma once
// The chart geometry's entry: one chart laid out in a rectangle of a page
// and emitted as primitives, in z-order: the background, the title, every
// plot group's plot area (axes, gridlines, labels, marks, data labels),
// then the legend. It never fails; the sink's budget and the series and
// value budgets cut the output quietly.

#include <optional>
#include <string>

#include "ooxml_drawingml/chart/geometry/chart_geometry_input.hpp"
#include "ooxml_drawingml/chart/geometry/chart_primitive.hpp"

namespace ooxml_drawingml::chart {

void draw_chart(const ChartGeometryInput& chart, const ChartRect& rect, ChartPrimitiveSink& sink);

// The chart area's colour: "#RRGGBB", or "#RRGGBBAA" for colour stops whose
// mean alpha is not opaque; nothing for an explicit no-fill.
std::optional<std::string> background_color(const ChartBackground& background);

}  // namespace ooxml_drawingml::chart
