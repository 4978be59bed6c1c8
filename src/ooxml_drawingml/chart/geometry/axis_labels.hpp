#pragma once
// The texts and styles of axis labels, shared by the margins that make
// room for them and the drawing that places them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ooxml_drawingml/chart/geometry/plot_group_view.hpp"

namespace ooxml_drawingml::chart {

// The category axis's text properties over the chart-wide ones (400, 10 px).
ChartTextStyle category_axis_text_style(const PlotGroupView& view);
// The value axis's text properties over the chart-wide ones (400, 10 px).
ChartTextStyle value_axis_text_style(const PlotGroupView& view);

// A tick value through the axis's number format when it formats it, else
// as a percentage on a percent scale, else by the default rule.
std::string tick_label_text(double value, const ChartAxis* axis, const ValueScale& scale);

// The label split at every line feed, each line trimmed of white space.
std::vector<std::string_view> label_lines(std::string_view text);

// An absent or empty text.
bool is_blank(const std::optional<std::string_view>& text);

}  // namespace ooxml_drawingml::chart
