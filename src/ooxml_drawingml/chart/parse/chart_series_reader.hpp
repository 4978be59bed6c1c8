#pragma once
// The series of one plot group read into `ChartSeries`: name, colour,
// marker, point overrides, formulas, and the categories and values a chart
// part keeps as caches or literals, made dense by point index under the
// chart's budgets.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ooxml_drawingml/chart/model/chart_budget.hpp"
#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "ooxml_drawingml/chart/parse/chart_elements.hpp"

namespace ooxml_drawingml::chart {

// What a plot group gives each of its series.
struct SeriesGroupContext {
    bool varies_colors_by_point = false;
    std::vector<std::string> axis_ids;
    std::optional<ChartGroupingName> grouping;
    // The chart-wide position of the group's first series: the series of
    // the groups read before it.
    std::uint64_t first_position = 0;
};

// The group's `ser` children in order, as many as the series budget allows
// (which the caller lowers afterwards by the number read).
std::vector<ChartSeries> read_chart_series(const XmlElement& group,
                                           const SeriesGroupContext& context, ChartBudget& budget);

// An element read as a numeric cache (its numCache, else numLit).
std::vector<double> read_number_cache(const XmlElement* element, ChartBudget& budget);

// Every series of the groups, reduced to name, categories, values, colour.
std::vector<ChartSeries> chart_series_summary(const std::vector<ChartPlotGroup>& groups);

}  // namespace ooxml_drawingml::chart
