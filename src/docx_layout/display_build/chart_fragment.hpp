#pragma once
// A chart fragment drawn by the chart geometry: the build input's chart
// turned into the geometry's records (series, plot groups with their merged
// data-label settings, axes by kind), and the metadata every primitive of
// the chart carries, with its accessible label. push_chart_fragment is
// declared with the seams.

#include <string>

#include "docx_layout/wire/chart_in.hpp"
#include "ooxml_drawingml/chart/model/chart_records.hpp"

namespace docx_layout {

// "Sales, bar chart, 2 series, 4 categories"; "Untitled chart" without a title.
std::string chart_accessible_label(const ChartIn& chart);

// A group's settings under a series' own; none when neither has any or the
// effective "delete" is set.
std::optional<ooxml_drawingml::chart::ChartDataLabels> merge_data_labels(
    const ChartDataLabelsIn* group, const ChartDataLabelsIn* series);

ooxml_drawingml::chart::ChartSeries convert_chart_series(const ChartSeriesIn& series);

}  // namespace docx_layout
