/*
 * Draws scatter and bubble charts, where each point carries its own x value. Both start with
 * draw_xy_axes, which draws the y value axis, builds the x scale and draws its axis. It also
 * computes category totals, but only when labels are shown. Scatter walks each series, joining
 * consecutive drawn points and adding markers and labels. Bubbles take a first pass to find the
 * largest size and a second pass to draw discs scaled against it.
 */
#include "ooxml_drawingml/chart/geometry/xy_series.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ooxml_drawingml/chart/geometry/category_series.hpp"
#include "ooxml_drawingml/chart/geometry/data_labels.hpp"

namespace ooxml_drawingml::chart {

namespace {

// The points of a series that a scatter or bubble chart looks at.
std::uint64_t point_count(const SeriesPointIndex& series) {
    // Caps each series at CHART_VALUE_BUDGET points, which is 200000.
    return std::min(series.list_length(), CHART_VALUE_BUDGET);
}

struct XyScales {
    ValueScale x;
    std::vector<double> totals;
};

// Axes first, then what every point needs.
XyScales draw_xy_axes(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot) {
    XyScales scales;
    draw_value_axis(sink, view, plot);
    scales.x = view.x_scale(plot.width);
    draw_x_value_axis(sink, view, plot, scales.x);
    if (view.has_labels) scales.totals = category_totals(view, view.categories);
    return scales;
}

double total_at(const XyScales& scales, std::uint64_t k) {
    // totals is empty when labels are off, so every index then yields 0.
    return k < scales.totals.size() ? scales.totals[k] : 0;
}

}  // namespace

void draw_scatter(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot) {
    const XyScales scales = draw_xy_axes(sink, view, plot);
    // A missing style becomes the empty string, which turns on both lines and markers.
    const std::string_view style = view.group != nullptr && view.group->scatterStyle
                                       ? std::string_view(*view.group->scatterStyle)
                                       : "";
    // For example, "lineMarker" draws both, "marker" draws only markers, and "smooth" draws only
    // lines.
    const bool lines_on = style != "marker" && style != "none";
    const bool markers_on = style != "line" && style != "smooth" && style != "none";
    const std::vector<SeriesPointIndex>& series = view.series_list();
    for (std::size_t i = 0; i < series.size(); ++i) {
        const SeriesPointIndex& s = series[i];
        const std::string color = series_color(view, i);
        const SeriesLine line = series_line_width(s.series());
        const std::span<const double> xs = s.x_values();
        // previous is kept across skipped points, so a line bridges the gap to the next drawable
        // point.
        std::optional<std::pair<double, double>> previous;
        const std::uint64_t count = point_count(s);
        for (std::uint64_t k = 0; k < count; ++k) {
            if (sink.exhausted()) return;
            const auto value = s.finite_value(k);
            // A point needs an x value, and both x and its value must be finite; otherwise the
            // point is skipped.
            if (k >= xs.size() || !std::isfinite(xs[k]) || !value) continue;
            const double x = plot.x + value_fraction(scales.x, xs[k]) * plot.width;
            const double y = value_y(view, plot, *value);
            if (previous && lines_on && line.drawn) {
                emit_line(sink, color, previous->first, previous->second, x, y, line.width);
            }
            // Zero when markers are off, and place_point_label receives it as the marker size.
            const double marker_size =
                markers_on ? draw_point_marker(sink, view, i, k, x, y) : 0;
            if (view.has_labels) {
                place_point_label(sink, view, i, k, x, y, marker_size, total_at(scales, k));
            }
            previous = {x, y};
        }
    }
}

void draw_bubbles(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot) {
    const XyScales scales = draw_xy_axes(sink, view, plot);
    double scale = 1;
    bool by_width = false;
    if (view.group != nullptr) {
        const auto& given = view.group->bubbleScale;
        // Defaults to 100, is clamped to 0..300, then becomes a factor: 150 gives 1.5. A scale of
        // 0 shrinks every radius to the 1 px floor.
        scale = std::clamp(given && std::isfinite(*given) ? *given : 100, 0.0, 300.0) / 100;
        // With "w", the radius grows linearly with size. Otherwise the square root below makes the
        // disc's area track size.
        by_width = view.group->sizeRepresents && *view.group->sizeRepresents == "w";
    }
    const std::vector<SeriesPointIndex>& series = view.series_list();
    // The size of the bubble at k, or nothing when there is none.
    const auto bubble_size = [](const SeriesPointIndex& s,
                                std::uint64_t k) -> std::optional<double> {
        const std::span<const double> xs = s.x_values();
        const std::span<const double> sizes = s.bubble_sizes();
        if (k >= xs.size() || !std::isfinite(xs[k]) || !s.finite_value(k)) return std::nullopt;
        const double size = k < sizes.size() ? sizes[k] : 0;
        if (!std::isfinite(size) || size <= 0) return std::nullopt;
        return size;
    };
    // Taken over all series, so bubbles in different series share one scale.
    double largest = 0;
    for (const SeriesPointIndex& s : series) {
        const std::uint64_t count = point_count(s);
        for (std::uint64_t k = 0; k < count; ++k) {
            largest = std::max(largest, bubble_size(s, k).value_or(0));
        }
    }
    // If no bubble has a positive size, only the axes remain.
    if (!(largest > 0)) return;
    // A full-size bubble's radius is an eighth of the shorter plot side times the scale. A 400 ×
    // 300 plot at scale 1 gives 37.5.
    const double max_radius = std::min(plot.width, plot.height) * 0.125 * scale;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const SeriesPointIndex& s = series[i];
        const std::uint64_t count = point_count(s);
        for (std::uint64_t k = 0; k < count; ++k) {
            const auto size = bubble_size(s, k);
            if (!size) continue;
            if (sink.exhausted()) return;
            double share = std::min(*size / largest, 1.0);
            // In area mode, a size of 25 against a largest of 100 gives share sqrt(0.25) = 0.5,
            // which is half the largest radius.
            if (!by_width) share = std::sqrt(share);
            const double x = plot.x + value_fraction(scales.x, s.x_values()[k]) * plot.width;
            const double y = value_y(view, plot, *s.finite_value(k));
            const double radius = std::max(share * max_radius, 1.0);
            // A 24-sided polygon stands in for the disc.
            emit_outlined_disc_path(sink, regular_polygon_path(24, x, y, radius, 0),
                                    series_color_for(s, k, view.palette_index(i)), x, y,
                                    radius);
            if (view.has_labels) {
                draw_data_label(sink, view, i, k, view.palette_index(i), {x, y, 48, false},
                                total_at(scales, k));
            }
        }
    }
}

}  // namespace ooxml_drawingml::chart
