/*
 * Builds one drawing view per plot group, or a single view for a chart without groups, and then
 * makes groups that share an axis agree on it. `build_plot_group_views` first clones every group's
 * series within the budgets and fills each view's type, axes and titles. It then runs the axis
 * steps in a fixed order. Views that found no axis borrow a primary one. `settle_view` derives
 * categories, labels and the value range, which must happen after borrowing because the range
 * depends on the view's value axis. `share_axes` picks one drawer per shared axis and merges
 * scales and slots, which needs the settled category counts because `draws_marks` tests them.
 * Last, `mark_opposite` flags groups running the other way.
 */
#include "ooxml_drawingml/chart/geometry/plot_group_view.hpp"

#include <algorithm>
#include <cmath>

namespace ooxml_drawingml::chart {

namespace {

// A null axis, or an axis without a title, yields no title.
std::optional<std::string_view> title_of(const ChartAxis* axis) {
    if (axis == nullptr || !axis->title) return std::nullopt;
    return std::string_view(*axis->title);
}

// Everything a view derives from its series, group and axes.
void settle_view(PlotGroupView& view) {
    // The category count is the longest list over all series, so a view without series keeps 0 and
    // draws nothing.
    const std::vector<SeriesPointIndex>& series = view.series_list();
    for (const SeriesPointIndex& s : series) {
        view.categories = std::max(view.categories, s.list_length());
        view.point_labels.emplace_back(s.series());
        if (s.series().dataLabels) view.has_labels = true;
    }
    // Capping here keeps later per-category loops within the value budget even when list lengths
    // report more.
    view.categories = std::min(view.categories, CHART_VALUE_BUDGET);
    view.slots = view.categories;
    view.labels = CategoryLabels(series);
    // This range is only the group's own. `share_axes` may replace it with a scale merged over
    // every group on the same axis.
    view.range = grouped_value_range(view);
}

// Kinds that draw a value axis with a category or x axis; pies,
// doughnuts, radar and surface charts draw their own.
bool draws_axes(std::string_view chart_type) {
    return chart_type != "pie" && chart_type != "ofPie" && chart_type != "doughnut" &&
           chart_type != "radar" && chart_type != "surface";
}

bool draws_x_axis(std::string_view chart_type) {
    return chart_type == "scatter" || chart_type == "bubble";
}

// Horizontal bars run across; columns, lines, areas, stock, scatter and
// bubble charts run up.
bool runs_across(const PlotGroupView& view) {
    return view.chartType == "bar";
}

using AxisOf = const ChartAxis* PlotGroupView::*;
using TitleOf = std::optional<std::string_view> PlotGroupView::*;

// A view that finds no axis takes that of the first view running its way
// that finds one, if any does, with its title (`title_of`, when not null).
void join_primary(const std::vector<PlotGroupView*>& views, AxisOf axis_of, TitleOf title_of_axis) {
    for (PlotGroupView* view : views) {
        // Views visited earlier may already have borrowed an axis and can lend it in turn. Because
        // they took it from the first lender running their way, the axis is the same.
        if (view->*axis_of != nullptr) continue;
        const auto lender = std::ranges::find_if(views, [&](const PlotGroupView* other) {
            return runs_across(*other) == runs_across(*view) && other->*axis_of != nullptr;
        });
        if (lender == views.end()) continue;
        view->*axis_of = (*lender)->*axis_of;
        // The title is replaced by the borrowed axis's own title, which may be none. A null member
        // pointer, as for x axes, leaves titles alone.
        if (title_of_axis != nullptr) view->*title_of_axis = title_of(view->*axis_of);
    }
}

// `views` split by the way they run and the axis they are on, in order.
std::vector<std::vector<PlotGroupView*>> axis_sets(const std::vector<PlotGroupView*>& views,
                                                   AxisOf axis_of) {
    struct Set {
        bool across;
        const ChartAxis* axis;
        std::vector<PlotGroupView*> members;
    };
    // Sets keep the order in which their first member appears. A null axis pointer forms a set of
    // its own per direction, and every set has at least one member.
    std::vector<Set> sets;
    for (PlotGroupView* view : views) {
        const bool across = runs_across(*view);
        const ChartAxis* axis = view->*axis_of;
        const auto set = std::ranges::find_if(
            sets, [&](const Set& s) { return s.across == across && s.axis == axis; });
        if (set != sets.end()) {
            set->members.push_back(view);
        } else {
            sets.push_back({across, axis, {view}});
        }
    }
    std::vector<std::vector<PlotGroupView*>> out;
    for (Set& set : sets) out.push_back(std::move(set.members));
    return out;
}

// The members of a set that draw, in order: the first draws the axis.
std::vector<PlotGroupView*> drawn_members(const std::vector<PlotGroupView*>& set,
                                          bool PlotGroupView::* draws_axis) {
    std::vector<PlotGroupView*> drawn;
    for (PlotGroupView* view : set) {
        if (!view->draws_marks()) continue;
        // Only the first view that draws marks gets true. Views without marks are skipped and keep
        // their flag as it was.
        view->*draws_axis = drawn.empty();
        drawn.push_back(view);
    }
    return drawn;
}

// One slot count for a category axis: the most categories of any group on
// it, labelled by the first group that has that many.
void share_slots(const std::vector<PlotGroupView*>& set) {
    // The set is never empty, so dereferencing the result is valid. With ties, `max_element`
    // returns the first view. For groups of 3, 5 and 5 categories, all get 5 slots and take the
    // second group's labels.
    const PlotGroupView* most = *std::ranges::max_element(
        set, std::ranges::less{}, [](const PlotGroupView* view) { return view->categories; });
    for (PlotGroupView* view : set) {
        view->slots = most->categories;
        // The most-categories view keeps `slot_labels` null and so uses its own labels.
        if (view != most) view->slot_labels = &most->labels;
    }
}

// The views that draw axes: all of them, and apart those on a category
// axis and those on an x axis.
struct AxisDrawers {
    std::vector<PlotGroupView*> all, on_categories, on_x;
};

AxisDrawers axis_drawers(std::vector<PlotGroupView>& views) {
    AxisDrawers drawers;
    for (PlotGroupView& view : views) {
        if (!draws_axes(view.chartType)) continue;
        // The pointers address elements of `out.views`, which is not resized after this call, so
        // they stay valid while `build_plot_group_views` runs.
        drawers.all.push_back(&view);
        (draws_x_axis(view.chartType) ? drawers.on_x : drawers.on_categories).push_back(&view);
    }
    return drawers;
}

// A group that draws an axis it joined draws that axis's title too.
void join_primary_axes(const AxisDrawers& drawers) {
    join_primary(drawers.all, &PlotGroupView::value_axis, &PlotGroupView::value_axis_title);
    join_primary(drawers.on_categories, &PlotGroupView::category_axis,
                 &PlotGroupView::category_axis_title);
    join_primary(drawers.on_x, &PlotGroupView::horizontal_axis, nullptr);
}

void share_axes(const AxisDrawers& drawers) {
    for (const auto& set : axis_sets(drawers.all, &PlotGroupView::value_axis)) {
        const std::vector<PlotGroupView*> drawn =
            drawn_members(set, &PlotGroupView::draws_value_axis);
        // With no other drawn group on the axis, each drawn view is its own scale source, lead and
        // drawer, and keeps the range from `settle_view`.
        if (drawn.size() < 2) {
            for (PlotGroupView* view : drawn) {
                view->value_axis_plots = {view};
                view->value_axis_lead = view;
                view->value_axis_drawer = view;
            }
            continue;
        }
        const std::vector<const PlotView*> plots(drawn.begin(), drawn.end());
        // The axis record bounding the shared scale is that of the set's first member, even when
        // that member draws no marks.
        const ValueScale shared = shared_value_range(*set.front(), plots);
        for (PlotGroupView* view : drawn) {
            view->range = shared;
            // The scale is shared, but the percent flag follows each view's own grouping, so a
            // percent-stacked group and a clustered one on the same axis label it differently.
            view->range.percent = plot_grouping(*view) == Grouping::PercentStacked;
            view->value_axis_plots = plots;
            view->value_axis_lead = set.front();
            view->value_axis_drawer = drawn.front();
        }
    }
    for (const auto& set : axis_sets(drawers.on_categories, &PlotGroupView::category_axis)) {
        drawn_members(set, &PlotGroupView::draws_category_axis);
        // Slots are shared over the whole set, including views without marks.
        share_slots(set);
    }
    for (const auto& set : axis_sets(drawers.on_x, &PlotGroupView::horizontal_axis)) {
        const std::vector<PlotGroupView*> drawn = drawn_members(set, &PlotGroupView::draws_x_axis);
        // The x axis's line is drawn where a category axis's would be.
        for (PlotGroupView* view : drawn) view->draws_category_axis = view->draws_x_axis;
        // A lone scatter or bubble group keeps `shared_x_extent` empty, so `x_scale` falls back to
        // its own axis.
        if (drawn.size() < 2) continue;
        const std::vector<const PlotView*> plots(drawn.begin(), drawn.end());
        const XExtent extent = x_extent(plots);
        for (PlotGroupView* view : drawn) {
            view->shared_x_extent = extent;
            view->shared_x_axis = set.front()->horizontal_axis;
        }
    }
}

// Groups running the other way from the first group drawn with axes, on
// its axes, take the far edges.
void mark_opposite(const AxisDrawers& drawers) {
    const auto lead = std::ranges::find_if(
        drawers.all, [](const PlotGroupView* view) { return view->draws_marks(); });
    if (lead == drawers.all.end()) return;
    for (PlotGroupView* view : drawers.all) {
        // The lead is compared with itself and so is never opposite. Secondary groups already sit
        // on the far edge and are not flagged.
        view->opposite = !view->secondary && runs_across(*view) != runs_across(**lead);
    }
}

}  // namespace

bool PlotGroupView::category_axis_hidden() const {
    // Scatter and bubble groups take their categories along the horizontal value axis rather than
    // a category axis.
    const ChartAxis* axis =
        chartType == "scatter" || chartType == "bubble" ? horizontal_axis : category_axis;
    return axis != nullptr && axis->hidden;
}

ValueScale PlotGroupView::x_scale(double axis_length_px) const {
    // Shared extents come only from `share_axes`, so a view sharing no x axis scales from its own
    // data and axis.
    if (!shared_x_extent) return nice_value_axis(*this, axis_length_px);
    return nice_value_axis(shared_x_axis, *shared_x_extent, axis_length_px);
}

std::vector<SeriesPointIndex> clone_group_series(std::span<const ChartSeries> series,
                                                 SeriesBudget& budget) {
    std::vector<SeriesPointIndex> views = index_series_list(series, budget.index);
    for (SeriesPointIndex& view : views) {
        // Series are cut in order, so the value budget serves earlier series of the group first.
        view.cut_lists(platform::take_within(budget.values, view.list_length()));
    }
    return views;
}

PointLabelIndex::PointLabelIndex(const ChartSeries& series) {
    // Without per-point labels, `labels_` stays null and `by_index_` stays empty, so `find`
    // returns null before touching `labels_`.
    if (!series.dataLabels || !series.dataLabels->points) return;
    labels_ = &*series.dataLabels->points;
    for (std::size_t p = 0; p < labels_->size(); ++p) {
        if (const auto index = data_index_of((*labels_)[p].index)) {
            by_index_.emplace_back(*index, p);
        }
    }
    // Pairs sort by point index, then by position. For labels at positions 0 and 3 that both name
    // index 2, the pairs are (2,0) and (2,3), so the earlier label comes first.
    std::ranges::sort(by_index_);
}

const ChartPointLabel* PointLabelIndex::find(std::uint64_t index) const {
    // Searching from position 0 lands on the lowest position for that index, which makes the first
    // label win.
    const auto it = std::ranges::lower_bound(by_index_, std::pair{index, std::size_t{0}});
    if (it == by_index_.end() || it->first != index) return nullptr;
    return &(*labels_)[it->second];
}

PlotGroupViews build_plot_group_views(const ChartGeometryInput& chart, const AxisLookup& axes,
                                      const ChartTextStyle& base_style, SeriesBudget& budget) {
    PlotGroupViews out;
    // Groups past `MAX_PLOT_GROUPS` are dropped. Their series are not cloned, so they spend none
    // of the budget.
    const std::size_t count =
        chart.plotGroups.empty() ? 1 : std::min(chart.plotGroups.size(), MAX_PLOT_GROUPS);
    // Every series list is in place before a view points at one.
    out.series.reserve(count);
    if (chart.plotGroups.empty()) {
        out.series.push_back(clone_group_series(chart.series, budget));
    } else {
        for (std::size_t g = 0; g < count; ++g) {
            out.series.push_back(clone_group_series(chart.plotGroups[g].series, budget));
        }
    }
    const bool chart_has_axes = !chart.axisList.empty();
    const ChartAxis* first_value_axis =
        chart.plotGroups.empty() ? nullptr
                                 : plot_value_axes(chart, axes, chart.plotGroups.front()).value;
    out.views.resize(count);
    std::uint64_t series_before = 0;
    for (std::size_t g = 0; g < count; ++g) {
        PlotGroupView& view = out.views[g];
        view.series = &out.series[g];
        // `first_series` counts the full series lists of earlier groups before this group's own
        // count is added. Groups of 2, 3 and 4 series start at 0, 2 and 5.
        view.first_series = series_before;
        view.text = chart.text;
        view.base_style = base_style;
        if (chart.plotGroups.empty()) {
            view.chartType = chart.chartType;
            view.chart_min = chart.valueAxisMin;
            view.chart_max = chart.valueAxisMax;
            view.category_axis_title = chart.categoryAxisTitle;
            view.value_axis_title = chart.valueAxisTitle;
            // The implicit view has no value axis pointer. Its category axis is the chart's first
            // axis not typed "value".
            const auto category = std::ranges::find_if(
                chart.axisList, [](const ChartAxis& axis) { return axis.axisType != "value"; });
            if (category != chart.axisList.end()) view.category_axis = &*category;
        } else {
            const ChartPlotGroup& group = chart.plotGroups[g];
            view.group = &group;
            series_before += group.series.size();
            view.chartType = group_chart_type(chart, group);
            const PlotValueAxes value_axes = plot_value_axes(chart, axes, group);
            view.value_axis = value_axes.value;
            view.horizontal_axis = value_axes.horizontal;
            view.category_axis = plot_category_axis(axes, group.axisIds);
            view.category_axis_title = title_of(view.category_axis);
            view.value_axis_title = title_of(view.value_axis);
            // Chart-level bounds and titles apply only when neither the chart nor the group names
            // any axis. They override the titles read just above.
            if (!chart_has_axes && group.axisIds.empty()) {
                view.chart_min = chart.valueAxisMin;
                view.chart_max = chart.valueAxisMax;
                view.category_axis_title = chart.categoryAxisTitle;
                view.value_axis_title = chart.valueAxisTitle;
            }
            // A group is secondary when its value axis differs from the first group's, so the
            // first group itself is never secondary.
            view.secondary = view.value_axis != nullptr && first_value_axis != nullptr &&
                             axes_differ(*view.value_axis, *first_value_axis);
        }
    }
    const AxisDrawers drawers = axis_drawers(out.views);
    join_primary_axes(drawers);
    for (PlotGroupView& view : out.views) settle_view(view);
    share_axes(drawers);
    mark_opposite(drawers);
    return out;
}

}  // namespace ooxml_drawingml::chart
