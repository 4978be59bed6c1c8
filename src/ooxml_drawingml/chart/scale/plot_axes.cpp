/*
 * Decides which axis records each plot group uses, finds a combo chart's secondary value axis, and
 * builds the legend entries. An AxisLookup is built once over the chart's axis list, with repeated
 * ids mapped to null; plot_value_axes, plot_category_axis and secondary_value_axis resolve ids
 * through it via unique_of_kind, which also filters by axis type. legend_entries first gathers up
 * to MAX_LEGEND_ENTRIES series with legend_series, then lists_points decides between one entry per
 * point of the first series and one entry per series.
 */
#include "ooxml_drawingml/chart/scale/plot_axes.hpp"

#include <algorithm>

#include "ooxml_drawingml/chart/scale/chart_colors.hpp"

namespace ooxml_drawingml::chart {

namespace {

bool is_pie_like(std::string_view chart_type) {
    return chart_type == "doughnut" || chart_type == "ofPie" || chart_type == "pie";
}

bool is_xy(std::string_view chart_type) {
    return chart_type == "scatter" || chart_type == "bubble";
}

// The value kind matches only axisType "value", and the category kind matches "category" or
// "date". Any other type, an unknown id or a repeated id gives null.
const ChartAxis* unique_of_kind(const AxisLookup& axes, std::string_view id, bool value_kind) {
    const ChartAxis* axis = axes.unique(id);
    if (axis == nullptr) return nullptr;
    const bool is_value = axis->axisType == "value";
    const bool is_category = axis->axisType == "category" || axis->axisType == "date";
    return (value_kind ? is_value : is_category) ? axis : nullptr;
}

// The one axis of the kind the ids name; several different ones name none.
const ChartAxis* single_axis_of_kind(const AxisLookup& axes, std::span<const std::string> ids,
                                     bool value_kind) {
    const ChartAxis* found = nullptr;
    for (const std::string& id : ids) {
        const ChartAxis* axis = unique_of_kind(axes, id, value_kind);
        // Ids that resolve to nothing or to the wrong kind are skipped, and repeats of the axis
        // already found are ignored. For example, ids {"a","a"} on one value axis give that axis,
        // while "a" and "b" on two different value axes give null.
        if (axis == nullptr || axis == found) continue;
        if (found != nullptr) return nullptr;
        found = axis;
    }
    return found;
}

// The series the legend lists: up to 8, group by group from the first
// group with series, or the chart's own.
std::vector<const ChartSeries*> legend_series(const ChartView& chart) {
    std::vector<const ChartSeries*> taken;
    const auto take = [&](std::span<const ChartSeries> series) {
        for (const ChartSeries& s : series) {
            // The cap counts across groups: once 8 series are taken, later groups add nothing.
            if (taken.size() == MAX_LEGEND_ENTRIES) return;
            taken.push_back(&s);
        }
    };
    // chart.series is read only when there are no plot groups. Groups without series add nothing,
    // so the result can be empty.
    if (chart.plotGroups.empty()) {
        take(chart.series);
        return taken;
    }
    for (const ChartPlotGroup& group : chart.plotGroups) take(group.series);
    return taken;
}

bool lists_points(const ChartView& chart, std::size_t series_taken) {
    if (is_pie_like(chart.chartType)) return true;
    for (const ChartPlotGroup& group : chart.plotGroups) {
        if (group.chartType && is_pie_like(*group.chartType)) return true;
    }
    // A pie-like chart or group lists points at any series count. Otherwise only a single series
    // lists points, and only in a varyColors group whose own or inherited type is "column" or
    // "bar".
    if (series_taken != 1) return false;
    return std::ranges::any_of(chart.plotGroups, [&](const ChartPlotGroup& group) {
        const std::string_view type = group_chart_type(chart, group);
        return group.varyColors && (type == "column" || type == "bar");
    });
}

}  // namespace

AxisLookup::AxisLookup(std::span<const ChartAxis> axes) {
    by_id_.reserve(axes.size());
    for (const ChartAxis& axis : axes) {
        if (!axis.id) continue;
        // Axes without an id are never indexed. A second axis with the same id sets the entry to
        // null, and later ones keep it null. Keys view the axes' own id strings, so those records
        // must outlive the lookup.
        const auto [it, fresh] = by_id_.try_emplace(*axis.id, &axis);
        if (!fresh) it->second = nullptr;
    }
}

const ChartAxis* AxisLookup::unique(std::string_view id) const {
    const auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

std::string_view group_chart_type(const ChartView& chart, const ChartPlotGroup& group) {
    return group.chartType ? std::string_view(*group.chartType) : chart.chartType;
}

PlotValueAxes plot_value_axes(const ChartView& chart, const AxisLookup& axes,
                              const ChartPlotGroup& group) {
    const std::span<const std::string> ids = group.axisIds;
    // A non-xy group has no horizontal axis and takes its one value axis from any of its ids.
    if (!is_xy(group_chart_type(chart, group))) {
        return {nullptr, single_axis_of_kind(axes, ids, true)};
    }
    // For xy groups, ids[0] is the horizontal axis and ids[1] the value axis, and each must be a
    // value axis. Identical first two ids give neither axis, and a single id gives only the
    // horizontal axis.
    if (ids.empty() || (ids.size() >= 2 && ids[0] == ids[1])) return {};
    PlotValueAxes found;
    found.horizontal = unique_of_kind(axes, ids[0], true);
    if (ids.size() >= 2) found.value = unique_of_kind(axes, ids[1], true);
    return found;
}

const ChartAxis* plot_category_axis(const AxisLookup& axes, std::span<const std::string> ids) {
    return single_axis_of_kind(axes, ids, false);
}

bool axes_differ(const ChartAxis& a, const ChartAxis& b) {
    // Two axes that both lack an id count as the same axis.
    if (a.id.has_value() != b.id.has_value()) return true;
    return a.id && *a.id != *b.id;
}

const ChartAxis* secondary_value_axis(const ChartView& chart, const AxisLookup& axes,
                                      bool bar_groups) {
    if (chart.plotGroups.empty()) return nullptr;
    // The first group's value axis is the reference; without one there is no secondary axis. A
    // true bar_groups looks only at groups typed "bar", and false looks only at the other groups.
    const ChartAxis* first = plot_value_axes(chart, axes, chart.plotGroups.front()).value;
    if (first == nullptr) return nullptr;
    for (const ChartPlotGroup& group : chart.plotGroups) {
        if ((group_chart_type(chart, group) == "bar") != bar_groups) continue;
        const ChartAxis* axis = plot_value_axes(chart, axes, group).value;
        if (axis != nullptr && axes_differ(*axis, *first)) return axis;
    }
    return nullptr;
}

std::vector<LegendEntry> legend_entries(const ChartView& chart, ChartBudget& budget) {
    const std::vector<const ChartSeries*> taken = legend_series(chart);
    std::vector<LegendEntry> entries;
    if (taken.empty()) return entries;
    if (lists_points(chart, taken.size())) {
        // Building the index draws point records from the budget.
        const SeriesPointIndex first(*taken.front(), budget);
        const std::uint64_t points =
            std::min<std::uint64_t>(first.list_length(), MAX_LEGEND_ENTRIES);
        const std::span<const std::string> categories = first.categories();
        // There are at most 8 point entries. Each label is the category at i, or the 1-based
        // position when the category list is shorter. Each colour uses i both as the data index
        // and as the palette index.
        for (std::uint64_t i = 0; i < points; ++i) {
            entries.push_back({i < categories.size() ? categories[i] : std::to_string(i + 1),
                               series_color_for(first, i, i)});
        }
        return entries;
    }
    for (std::size_t k = 0; k < taken.size(); ++k) {
        const ChartSeries& series = *taken[k];
        // An unnamed series is labelled by its 1-based position among the taken series. Without
        // its own colour, a series takes the palette entry for that position.
        entries.push_back({series.name ? *series.name : "Series " + std::to_string(k + 1),
                           series.color.empty() ? default_series_color(k)
                                                : hash_color_text(series.color)});
    }
    return entries;
}

}  // namespace ooxml_drawingml::chart
