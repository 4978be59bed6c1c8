#pragma once
// Which axis records belong to a plot group, a combo chart's secondary
// value axis, and what the legend lists. Groups name their axes by id; an
// id that no axis or several axes carry names nothing.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "ooxml_drawingml/chart/scale/value_scale.hpp"

namespace ooxml_drawingml::chart {

// The records of one chart that axis lookup and the legend read; borrowed.
struct ChartView {
    std::string_view chartType;
    std::span<const ChartSeries> series;  // used when there are no plot groups
    std::span<const ChartPlotGroup> plotGroups;
    std::span<const ChartAxis> axisList;
};

// The axes of `axisList` by id, an id counting only when one axis has it.
class AxisLookup {
  public:
    explicit AxisLookup(std::span<const ChartAxis> axes);
    const ChartAxis* unique(std::string_view id) const;
    bool empty() const { return by_id_.empty(); }

  private:
    std::unordered_map<std::string_view, const ChartAxis*> by_id_;  // null: repeated
};

// A group's chart type, else the chart's.
std::string_view group_chart_type(const ChartView& chart, const ChartPlotGroup& group);

struct PlotValueAxes {
    const ChartAxis* horizontal = nullptr;  // scatter and bubble groups only
    const ChartAxis* value = nullptr;
};

PlotValueAxes plot_value_axes(const ChartView& chart, const AxisLookup& axes,
                              const ChartPlotGroup& group);
// The one category or date axis the ids name.
const ChartAxis* plot_category_axis(const AxisLookup& axes, std::span<const std::string> ids);
// True when exactly one of the two has an id, or both have different ids.
bool axes_differ(const ChartAxis& a, const ChartAxis& b);
// The value axis of the first "bar" group (or of the first other group)
// whose value axis differs from the first group's.
const ChartAxis* secondary_value_axis(const ChartView& chart, const AxisLookup& axes,
                                      bool bar_groups);

struct LegendEntry {
    std::string label;
    std::string color;
    bool operator==(const LegendEntry&) const = default;
};

inline constexpr std::size_t MAX_LEGEND_ENTRIES = 8;

// One entry per series, or per point of the first series for pie-like
// charts and a single varied-colour bar or column series; at most 8.
std::vector<LegendEntry> legend_entries(const ChartView& chart, ChartBudget& budget);

}  // namespace ooxml_drawingml::chart
