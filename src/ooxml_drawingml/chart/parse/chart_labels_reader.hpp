#pragma once
// The parts of a chart that are not series data: the axis list and primary
// axes, the legend, the text of titles and series names, and data labels of
// plot groups, series and single points.

#include <optional>
#include <string>
#include <vector>

#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "ooxml_drawingml/chart/model/chart_budget.hpp"
#include "ooxml_drawingml/chart/parse/chart_elements.hpp"

namespace ooxml_drawingml::chart {

inline constexpr std::size_t MAX_CHART_AXES = 128;
inline constexpr std::size_t MAX_POINT_LABELS = 4096;
inline constexpr std::size_t MAX_TEXT_ELEMENTS = 100000;

bool is_axis_element(const XmlElement& element);

// Every axis element among the plot area's children, at most 128; nothing
// when there is none.
std::optional<std::vector<ChartAxis>> read_axis_list(const XmlElement& plot_area);

// The first catAx (else dateAx) and the first valAx; the category axis takes
// the first series' categories as its labels.
std::optional<ChartAxes> read_axes(const XmlElement& plot_area,
                                   const std::vector<ChartSeries>& series);

ChartLegend read_legend(const XmlElement& legend);

// The trimmed text of the rich text's `t` elements, else of the first `v`.
std::optional<std::string> read_chart_text(const XmlElement* element);

// Nothing without a `dLbls` element; point labels draw on the value budget.
std::optional<ChartDataLabels> read_data_labels(const XmlElement* labels, ChartBudget& budget);

ChartDataLabels read_data_label_settings(const XmlElement& labels);

}  // namespace ooxml_drawingml::chart
