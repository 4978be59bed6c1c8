#pragma once
// One chart part (`c:chartSpace`) read into the content of a chart: its plot
// groups with their series, its kind, all series, its axes, title and
// legend. Pure and tolerant: nothing fails, and two budgets per part (1024
// series, 200000 values) bound the work.

#include <optional>
#include <string>

#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "ooxml_drawingml/chart/parse/chart_elements.hpp"

namespace ooxml_drawingml::chart {

inline constexpr std::size_t MAX_GROUP_AXIS_IDS = 16;

// Nothing without a plot area or without a recognised chart-type element.
std::optional<ChartContent> read_chart_part(const XmlElement& root);

// The kind of a chart-type element ("bar", "column", "line", "pie", ...).
std::optional<std::string> chart_kind_name(const XmlElement& element);

// Whether a plot group colours its data points one by one.
bool varies_colors_by_point(const XmlElement& element);

}  // namespace ooxml_drawingml::chart
