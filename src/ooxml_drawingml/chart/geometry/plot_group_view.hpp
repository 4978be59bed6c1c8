#pragma once
// A plot group as the chart geometry draws it: its series within the
// call's budgets, its axes found by id, its titles and base text style, and
// what every drawing of the group asks for again and again, worked out once
// (category count and labels, value scale, point labels).

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ooxml_drawingml/chart/geometry/chart_geometry_input.hpp"
#include "ooxml_drawingml/chart/scale/chart_colors.hpp"
#include "ooxml_drawingml/chart/scale/label_fields.hpp"
#include "ooxml_drawingml/chart/scale/value_scale.hpp"

namespace ooxml_drawingml::chart {

// What one call may still draw from: series and point records, and values.
struct SeriesBudget {
    ChartBudget index;
    std::uint64_t values = CHART_VALUE_BUDGET;
};

// The group's series within the budgets: at most the series left, each
// showing at most the values left.
std::vector<SeriesPointIndex> clone_group_series(std::span<const ChartSeries> series,
                                                 SeriesBudget& budget);

// The custom labels of one series' points, by point index; the first label
// for an index wins.
class PointLabelIndex {
  public:
    explicit PointLabelIndex(const ChartSeries& series);
    const ChartPointLabel* find(std::uint64_t index) const;

  private:
    const std::vector<ChartPointLabel>* labels_ = nullptr;
    std::vector<std::pair<std::uint64_t, std::size_t>> by_index_;
};

// `series` (of PlotView) points at the group's series views, which the
// views' owner keeps.
struct PlotGroupView : PlotView {
    const ChartTextProperties* text = nullptr;  // chart-wide
    std::string_view chartType;
    ChartTextStyle base_style;
    std::optional<std::string_view> category_axis_title, value_axis_title;
    const ChartAxis* category_axis = nullptr;
    bool secondary = false;
    // The group runs the other way from the chart's first group on the same
    // axes: it draws its scale and labels on the far edges (right and top),
    // as a secondary axis is drawn, so the two sets of labels never meet.
    bool opposite = false;
    // The chart-wide position of the group's first series: the series of
    // the laid-out groups before it, as the legend counts them.
    std::uint64_t first_series = 0;

    // The largest list length over the series.
    std::uint64_t categories = 0;
    CategoryLabels labels{{}};
    // The category axis the group is drawn on: as many slots as the group
    // on it with the most categories has, and that group's labels. A group
    // with fewer categories places its marks in the first of those slots.
    std::uint64_t slots = 0;
    const CategoryLabels* slot_labels = nullptr;  // none: the group's own
    ValueScale range;                           // the value axis's scale under the group's grouping
    std::vector<PointLabelIndex> point_labels;  // one per series
    bool has_labels = false;                    // some series has data-label settings

    // Groups that share an axis draw it once: its first group drawn on it
    // draws its labels, gridlines, ticks, line and title, and the others
    // only their marks, on the one scale (`range`, and `x_scale`). Groups
    // whose values run different ways (horizontal bars across, the other
    // kinds up) share nothing.
    bool draws_value_axis = true;
    // The groups on this group's value axis whose data make its scale, the
    // group whose axis record bounds it, and the group that draws it; unset
    // for kinds drawn without axes.
    std::vector<const PlotView*> value_axis_plots;
    const PlotView* value_axis_lead = nullptr;
    const PlotGroupView* value_axis_drawer = nullptr;
    bool draws_category_axis = true;
    bool draws_x_axis = true;
    // The x values of every scatter or bubble group drawn on this group's x
    // axis, when it shares that axis, and that axis's record (its first
    // group's), which bounds the scale.
    std::optional<XExtent> shared_x_extent;
    const ChartAxis* shared_x_axis = nullptr;

    const std::vector<SeriesPointIndex>& series_list() const { return *series; }
    // The value axis stands on the far edge: a secondary axis, or a group
    // running the other way on the first group's axes.
    bool far_value_axis() const { return secondary || opposite; }
    const CategoryLabels& axis_labels() const { return slot_labels ? *slot_labels : labels; }
    // A hidden (deleted) axis keeps its scale but shows no labels, tick
    // marks or title, and takes no room for them.
    bool value_axis_hidden() const { return value_axis != nullptr && value_axis->hidden; }
    // Of the axis the categories stand along: the x axis of scatter and
    // bubble charts, the category axis of the others.
    bool category_axis_hidden() const;
    // This group labels the category axis its set shares, and the axis shows.
    bool shows_category_labels() const { return draws_category_axis && !category_axis_hidden(); }
    // A colourless series takes the palette entry of its chart-wide
    // position, so its marks match its legend swatch.
    std::uint64_t palette_index(std::size_t series_index) const {
        return first_series + series_index;
    }
    // Something is drawn: a view without series or categories draws not
    // even its axes.
    bool draws_marks() const { return !series_list().empty() && categories != 0; }
    // The scale of a scatter or bubble group's x axis of that length.
    ValueScale x_scale(double axis_length_px) const;
};

// The views with the series they point at. Moving this keeps every
// address the views hold.
struct PlotGroupViews {
    std::vector<std::vector<SeriesPointIndex>> series;
    std::vector<PlotGroupView> views;
};

// The views of the first 64 plot groups, or the one implicit view of a
// chart without groups, those sharing an axis on one scale. A group that
// finds no axis of a kind is drawn on the primary one: that of the first
// group whose values run its way and that finds one.
PlotGroupViews build_plot_group_views(const ChartGeometryInput& chart, const AxisLookup& axes,
                                      const ChartTextStyle& base_style, SeriesBudget& budget);

}  // namespace ooxml_drawingml::chart
