/*
 * Measures the room one plot group's axis labels and titles need around the plot, before the plot
 * size is known. Once the size is fixed, it widens the automatic value units until the tick labels
 * stand apart. fit_value_units writes the widened range into each view whose value axis that group
 * draws, so the views share one scale. axis_margins only reads a view and uses whatever range the
 * view holds when it is called.
 */
#include "ooxml_drawingml/chart/geometry/axis_margins.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ooxml_drawingml/chart/geometry/axis_labels.hpp"
#include "ooxml_drawingml/chart/geometry/chart_text.hpp"

namespace ooxml_drawingml::chart {

namespace {

// Room kept for an axis with no labels. It equals the default left and bottom of AxisMargins.
constexpr double EMPTY_AXIS_ROOM = 14.1;
constexpr double EDGE_ROOM = 4.6;
// Room between the tick labels and the next block, added to every labelled side.
constexpr double LABEL_PADDING = 9.5;

// A hidden axis yields no labels, which the callers treat as an empty axis. A null axis lets
// axis_tick_values choose the unit.
std::vector<std::string> tick_labels(const ValueScale& scale, const ChartAxis* axis) {
    std::vector<std::string> labels;
    if (axis != nullptr && axis->hidden) return labels;
    const std::optional<double> unit = axis != nullptr ? axis->majorUnit : std::nullopt;
    for (const double tick : axis_tick_values(scale, unit)) {
        labels.push_back(tick_label_text(tick, axis, scale));
    }
    return labels;
}

// Returns 0 for an empty list, so the block built from it reduces to its padding.
double widest(const std::vector<std::string>& labels, const ChartTextStyle& style) {
    double width = 0;
    for (const std::string& label : labels) {
        width = std::max(width, simple_text_width(label, style.sizePx, style.spacingPx));
    }
    return width;
}

// Half the last label's width, because that label is centred on the far end and sticks out past
// the plot by this much.
double half_width_of_last(const std::vector<std::string>& labels, const ChartTextStyle& style) {
    if (labels.empty()) return 0;
    return simple_text_width(labels.back(), style.sizePx, style.spacingPx) / 2;
}

// The least room between two value labels, in px.
constexpr double VALUE_LABEL_GAP = 1;
// Caps the widening loop in fit_value_units, so a scale whose labels never fit stops after 32
// tries.
constexpr int MOST_UNIT_STEPS = 32;

// Adjacent tick labels of the scale stand apart by at least their extent
// along an axis of `length` px and the gap.
bool value_labels_fit(const PlotGroupView& view, const ValueScale& scale, double length,
                      bool across) {
    const std::vector<double> ticks = axis_tick_values(scale, std::nullopt);
    // An axis of its two ends alone can space its labels no further.
    if (ticks.size() <= 2 || !(scale.max > scale.min)) return true;
    const ChartTextStyle style = value_axis_text_style(view);
    // On a vertical axis the labels are stacked, so their extent is the font size. Across a
    // horizontal axis it is the widest label.
    double extent = style.sizePx;
    if (across) {
        extent = widest(tick_labels(scale, view.value_axis), style);
    }
    const double needed = extent + VALUE_LABEL_GAP;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        // For example, length 200 px, a range of 0 to 100 and ticks 10 apart give 20 px of
        // spacing. With a font size of 10 the labels need 11 px, so they fit.
        const double spacing = length * (ticks[i] - ticks[i - 1]) / (scale.max - scale.min);
        if (spacing < needed) return false;
    }
    return true;
}

}  // namespace

bool fit_value_units(std::vector<PlotGroupView>& views, double plot_width, double plot_height) {
    bool changed = false;
    for (PlotGroupView& view : views) {
        // Only the view that draws a value axis refits it, and only when it draws marks. Views
        // that share the axis get the result in the loop at the end.
        if (view.value_axis_drawer != &view || !view.draws_marks()) continue;
        const ChartAxis* axis = view.value_axis;
        if (view.range.logarithmic) continue;
        if (axis != nullptr &&
            (axis->hidden ||
             (axis->majorUnit && std::isfinite(*axis->majorUnit) && *axis->majorUnit > 0))) {
            continue;
        }
        // Bar charts run their value axis horizontally, so the plot width is its length.
        const bool across = view.chartType == "bar";
        const double length = across ? plot_width : plot_height;
        ValueScale fitted = view.range;
        for (int step = 0;
             step < MOST_UNIT_STEPS && !value_labels_fit(view, fitted, length, across); ++step) {
            const bool percent = fitted.percent;
            // Each try rebuilds the shared range from the axis lead and every plot on the axis,
            // with the next coarser unit. The percent flag is put back afterwards, because the
            // rebuilt range may not carry it.
            fitted = shared_value_range(*view.value_axis_lead, view.value_axis_plots,
                                        next_automatic_unit(fitted.majorUnit));
            fitted.percent = percent;
        }
        if (fitted == view.range) continue;
        changed = true;
        for (PlotGroupView& member : views) {
            // Every view drawn on this axis, this one included, takes the new range but keeps its
            // own percent flag.
            if (member.value_axis_drawer != &view) continue;
            const bool percent = member.range.percent;
            member.range = fitted;
            member.range.percent = percent;
        }
    }
    return changed;
}

AxisMargins axis_margins(const PlotGroupView& view, double x_axis_length) {
    const ChartTextStyle value_style = value_axis_text_style(view);
    const ChartTextStyle category_style = category_axis_text_style(view);
    const double sv = value_style.sizePx;
    const double sc = category_style.sizePx;
    // A group drawn on the far edges draws no titles: the first group on
    // its axes does. A hidden axis shows neither title nor labels.
    const bool category_hidden = view.category_axis_hidden();
    const bool far = view.far_value_axis();
    // Far-edge groups and hidden axes get no title room. A title takes 1.4 times the font size: 14
    // px at 10 px.
    const double value_title =
        is_blank(view.value_axis_title) || far || view.value_axis_hidden() ? 0 : 1.4 * sv;
    const double category_title =
        is_blank(view.category_axis_title) || far || category_hidden ? 0 : 1.4 * sv;

    const std::vector<std::string> ticks = tick_labels(view.range, view.value_axis);
    // For example, with sv 10 and a widest label of 20 px: 20 + 9.5 + 6 + 7 = 42.5 px.
    const double value_block =
        ticks.empty() ? EMPTY_AXIS_ROOM : widest(ticks, value_style) + LABEL_PADDING + 0.6 * sv + 7;

    // A hidden category axis counts no slots, so it gets the empty-axis room.
    const std::uint64_t n = category_hidden ? 0 : view.slots;
    std::size_t most_lines = 1;
    double widest_category = 0;
    const bool bar = view.chartType == "bar";
    for (std::uint64_t k = 0; k < n; ++k) {
        const std::string label = view.axis_labels().label(k);
        most_lines = std::max<std::size_t>(
            most_lines, 1 + static_cast<std::size_t>(std::ranges::count(label, '\n')));
        if (bar) {
            widest_category =
                std::max(widest_category, simple_text_width(label, sc, category_style.spacingPx));
        }
    }
    // Each extra line adds 1.2 font heights. Three lines give a factor of 3.4, and one line gives
    // 1.
    const double line_factor = static_cast<double>(most_lines - 1) * 1.2 + 1;
    const double category_block =
        n > 0 ? line_factor * sc + 0.6 * sc + 7 + LABEL_PADDING : EMPTY_AXIS_ROOM;

    AxisMargins margins;
    // Horizontal bars swap the axes. Category labels take the left side, sized by their width, and
    // value labels take the bottom, sized by their height.
    if (bar) {
        margins.left = category_title +
                       (n > 0 ? widest_category + 0.6 * sc + 7 + LABEL_PADDING : EMPTY_AXIS_ROOM);
        margins.bottom =
            value_title + (ticks.empty() ? EMPTY_AXIS_ROOM : sv + 0.6 * sv + 7 + LABEL_PADDING);
        margins.top = EDGE_ROOM;
        margins.overhang = half_width_of_last(ticks, value_style);
        margins.right = margins.overhang + EDGE_ROOM;
        return margins;
    }
    if ((view.chartType == "scatter" || view.chartType == "bubble") && !category_hidden) {
        // Scatter and bubble x ticks come from a scale built on the estimated axis length. Only
        // the half-width of the last tick label is needed, as overhang.
        const ValueScale x_scale = view.x_scale(x_axis_length);
        const std::vector<std::string> x_ticks = tick_labels(x_scale, view.horizontal_axis);
        margins.overhang = half_width_of_last(x_ticks, view.base_style);
    }
    margins.left = value_title + value_block;
    // Leaves room for the top tick label's upper half, but never less than EDGE_ROOM. With sv 10
    // this gives max(4.3, 4.6) = 4.6.
    margins.top = ticks.empty() ? EDGE_ROOM : std::max(0.5 * sv - 0.7, EDGE_ROOM);
    margins.bottom = category_title + category_block;
    margins.right = margins.overhang + EDGE_ROOM;
    return margins;
}

}  // namespace ooxml_drawingml::chart
