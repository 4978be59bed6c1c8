#include "ooxml_drawingml/chart/geometry/axis_margins.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "ooxml_drawingml/chart/geometry/axis_labels.hpp"
#include "ooxml_drawingml/chart/geometry/chart_text.hpp"

namespace ooxml_drawingml::chart {

namespace {

constexpr double EMPTY_AXIS_ROOM = 14.1;
constexpr double EDGE_ROOM = 4.6;
constexpr double LABEL_PADDING = 9.5;

std::vector<std::string> tick_labels(const ValueScale& scale, const ChartAxis* axis) {
    std::vector<std::string> labels;
    if (axis != nullptr && axis->hidden) return labels;
    const std::optional<double> unit = axis != nullptr ? axis->majorUnit : std::nullopt;
    for (const double tick : axis_tick_values(scale, unit)) {
        labels.push_back(tick_label_text(tick, axis, scale));
    }
    return labels;
}

double widest(const std::vector<std::string>& labels, const ChartTextStyle& style) {
    double width = 0;
    for (const std::string& label : labels) {
        width = std::max(width, simple_text_width(label, style.sizePx, style.spacingPx));
    }
    return width;
}

double half_width_of_last(const std::vector<std::string>& labels, const ChartTextStyle& style) {
    if (labels.empty()) return 0;
    return simple_text_width(labels.back(), style.sizePx, style.spacingPx) / 2;
}

}  // namespace

AxisMargins axis_margins(const PlotGroupView& view, double x_axis_length) {
    const ChartTextStyle value_style = value_axis_text_style(view);
    const ChartTextStyle category_style = category_axis_text_style(view);
    const double sv = value_style.sizePx;
    const double sc = category_style.sizePx;
    const double value_title = is_blank(view.value_axis_title) ? 0 : 1.4 * sv;
    const double category_title = is_blank(view.category_axis_title) ? 0 : 1.4 * sv;

    const std::vector<std::string> ticks = tick_labels(view.range, view.value_axis);
    const double value_block =
        ticks.empty() ? EMPTY_AXIS_ROOM : widest(ticks, value_style) + LABEL_PADDING + 0.6 * sv + 7;

    const std::uint64_t n = view.slots;
    std::size_t most_lines = 1;
    double widest_category = 0;
    const bool bar = view.chartType == "bar";
    for (std::uint64_t k = 0; k < n; ++k) {
        const std::string label = view.axis_labels().label(k);
        most_lines = std::max<std::size_t>(
            most_lines, 1 + static_cast<std::size_t>(std::ranges::count(label, '\n')));
        if (bar) {
            widest_category = std::max(
                widest_category, simple_text_width(label, sc, category_style.spacingPx));
        }
    }
    const double line_factor = static_cast<double>(most_lines - 1) * 1.2 + 1;
    const double category_block =
        n > 0 ? line_factor * sc + 0.6 * sc + 7 + LABEL_PADDING : EMPTY_AXIS_ROOM;

    AxisMargins margins;
    if (bar) {
        margins.left = category_title + (n > 0 ? widest_category + 0.6 * sc + 7 + LABEL_PADDING
                                               : EMPTY_AXIS_ROOM);
        margins.bottom =
            value_title + (ticks.empty() ? EMPTY_AXIS_ROOM : sv + 0.6 * sv + 7 + LABEL_PADDING);
        margins.top = EDGE_ROOM;
        margins.overhang = half_width_of_last(ticks, value_style);
        margins.right = margins.overhang + EDGE_ROOM;
        return margins;
    }
    if ((view.chartType == "scatter" || view.chartType == "bubble") &&
        !(view.horizontal_axis != nullptr && view.horizontal_axis->hidden)) {
        const ValueScale x_scale = view.x_scale(x_axis_length);
        const std::vector<std::string> x_ticks = tick_labels(x_scale, view.horizontal_axis);
        margins.overhang = half_width_of_last(x_ticks, view.base_style);
    }
    margins.left = value_title + value_block;
    margins.top = ticks.empty() ? EDGE_ROOM : std::max(0.5 * sv - 0.7, EDGE_ROOM);
    margins.bottom = category_title + category_block;
    margins.right = margins.overhang + EDGE_ROOM;
    return margins;
}

}  // namespace ooxml_drawingml::chart
