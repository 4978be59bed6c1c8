/*
 * Draws the bar, column, line and area series of one plot group, with their markers and data
 * labels, as primitives into a sink. Each drawer emits the value axis and category labels first,
 * then walks the series in list order. Stacked groups share one RunningStack across the series, so
 * each series builds on the sums of the ones before it. Most emitting steps check sink.exhausted()
 * first and stop when the sink will take no more.
 */
#include "ooxml_drawingml/chart/geometry/category_series.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "ooxml_drawingml/chart/geometry/axis_labels.hpp"
#include "ooxml_drawingml/chart/geometry/chart_text.hpp"
#include "ooxml_drawingml/chart/geometry/data_labels.hpp"

namespace ooxml_drawingml::chart {

namespace {

// Area paths use at most this many categories. Categories past it are not drawn.
constexpr std::uint64_t MAX_AREA_POINTS = 8192;

// Gives an empty position when there are no settings or no position. bar_label_offset then uses
// its default, and place_point_label puts the label right of the point.
std::string_view label_position(const ChartDataLabels* settings) {
    return settings != nullptr && settings->position ? std::string_view(*settings->position) : "";
}

// How far along a bar its label sits (0 base, 1 end) and how far beyond.
std::pair<double, double> bar_label_offset(std::string_view position) {
    // "inBase" sits at the bar's base and 3 px along, "inEnd" at its end and 3 px back, and "ctr"
    // at its middle. Any other position goes 3 px past the end.
    if (position == "inBase") return {0, 3};
    if (position == "inEnd") return {1, -3};
    if (position == "ctr") return {0.5, 0};
    return {1, 3};
}

// One category's label, `stride` slots wide when labels are thinned:
// below (or above) a column's slot, or beside a horizontal bar's, left of
// the plot or, on the far edge, right of it.
void draw_category_label_lines(ChartPrimitiveSink& sink, const PlotGroupView& view,
                               const std::string& text, const ChartTextStyle& style,
                               const PlotRect& plot, double start, double width,
                               std::uint64_t stride, bool bar) {
    const double s = style.sizePx;
    const std::vector<std::string_view> lines = label_lines(text);
    const double feeds = static_cast<double>(lines.size() - 1);
    // The text box is inset 2 px on each side of the slot.
    double box_left = plot.x + start + 2, box_width = width - 4;
    if (stride > 1) {
        // Thinned labels widen the box to stride slots, centred on this slot. For example, width
        // 30 and stride 3 give a box 86 px wide whose left edge is 28 px left of the slot start.
        box_width = static_cast<double>(stride) * width - 4;
        box_left = plot.x + start + width / 2 - box_width / 2;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (sink.exhausted()) return;
        const double step = static_cast<double>(i) * 1.2 * s;
        // Column labels are centred in the box, with the baseline taken from the axis layout.
        if (!bar) {
            emit_text(sink, lines[i], style, true, box_left,
                      category_label_baseline(view, plot, s, i, lines.size()), box_width);
            continue;
        }
        const double line_width = simple_text_width(lines[i], s, style.spacingPx);
        // Bar labels end 0.6s + 7 px left of the plot, or start that far right of it on the
        // opposite edge.
        const double x = view.opposite ? plot.x + plot.width + (0.6 * s + 7)
                                       : plot.x - (0.6 * s + 7) - line_width;
        emit_text(sink, lines[i], style, false, x,
                  plot.y + start + width / 2 + 0.25 * s - feeds * 1.2 * s / 2 + step, line_width);
    }
}

// How many categories of the series can hold a value other than 0: its
// value list, unless point records give values of their own.
std::uint64_t value_extent(const SeriesPointIndex& series, std::uint64_t n) {
    const auto& points = series.series().points;
    // When point records exist, every category may hold its own value. Otherwise the extent is the
    // shorter of n and the value list.
    if (points && !points->empty()) return n;
    return std::min<std::uint64_t>(n, series.values().size());
}

}  // namespace

RunningStack::RunningStack(const PlotGroupView& view, std::uint64_t categories)
    : percent_(plot_grouping(view) == Grouping::PercentStacked),
      positive_(static_cast<std::size_t>(categories), 0.0),
      negative_(static_cast<std::size_t>(categories), 0.0) {
    // Totals are only gathered for percent stacking, which is the only case that reads them.
    if (percent_) totals_ = category_totals(view, categories);
}

std::pair<double, double> RunningStack::add(std::uint64_t k, double value) {
    // A category whose total is 0 or less contributes 0 instead of dividing by it.
    if (percent_) value = totals_[k] > 0 ? value / totals_[k] : 0;
    // Negative values pile down from 0 in their own sum, separate from the positive pile.
    double& sum = value < 0 ? negative_[k] : positive_[k];
    const double base = sum;
    sum += value;
    // Returns the segment's base and top. For example, adding 5 then 3 to one category gives (0,
    // 5) and then (5, 8). Adding -2 after that gives (0, -2).
    return {base, sum};
}

void draw_bars(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot,
               bool bar) {
    const std::uint64_t n = view.categories;
    draw_value_axis(sink, view, plot);
    // The slot widths are divided over the plot height for horizontal bars and over the plot width
    // for columns.
    const BarSlots slots = bar_slot_widths(view, view.slots, bar ? plot.height : plot.width);
    const ChartTextStyle style = category_axis_text_style(view);
    const bool stacked = plot_grouping(view) != Grouping::Clustered;
    const std::vector<SeriesPointIndex>& series = view.series_list();
    const auto along_value = [&](double value) {
        return value_to_plot_coordinate(view.range, plot.x, plot.y, plot.width, plot.height, bar,
                                        value);
    };
    std::vector<std::pair<double, double>> pairs;
    // The group that draws the category axis labels every slot of it.
    const std::uint64_t visited = view.draws_category_axis ? view.slots : n;
    const bool labelled = view.shows_category_labels();
    // With labels shown, the stride thins them so that only every stride-th slot is labelled.
    const std::uint64_t stride =
        labelled ? category_label_stride(view, slots.category_width, bar) : 1;
    for (std::uint64_t k = 0; k < visited && !sink.exhausted(); ++k) {
        const double start =
            static_cast<double>(category_slot(view, k, view.slots, bar)) * slots.category_width;
        if (labelled && k % stride == 0) {
            draw_category_label_lines(sink, view, view.axis_labels().label(k), style, plot, start,
                                      slots.category_width, stride, bar);
        }
        // Slots past the group's own categories only carry labels.
        if (k >= n) continue;
        stacked_category_values(view, k, pairs);
        double total = 0;
        if (view.has_labels) {
            // The sum of the absolute values of all series in this category, passed to each data
            // label.
            for (const SeriesPointIndex& s : series) total += std::abs(s.value_at(k));
        }
        for (std::size_t i = 0; i < series.size(); ++i) {
            const std::uint64_t palette = view.palette_index(i);
            // Horizontal bars stand in a category as the categories do:
            // the first nearest the category axis's origin.
            const std::uint64_t rank = bar ? category_slot(view, i, series.size(), true) : i;
            const double offset =
                start + slots.lead + static_cast<double>(stacked ? 0 : rank) * slots.step;
            const double from = along_value(pairs[i].first);
            const double to = along_value(pairs[i].second);
            const double b = slots.bar_width;
            if (bar) {
                // A horizontal bar of zero length is skipped. A column is given at least 1 px of
                // height, so a zero value still shows.
                if (to - from != 0 && b > 0 && !sink.exhausted()) {
                    sink.emit({ChartPrimitive::Rect{series_color_for(series[i], k, palette),
                                                    std::min(from, to), plot.y + offset,
                                                    std::abs(to - from), b}});
                }
            } else if (b > 0 && !sink.exhausted()) {
                sink.emit({ChartPrimitive::Rect{series_color_for(series[i], k, palette),
                                                plot.x + offset, std::min(from, to), b,
                                                std::max(std::abs(from - to), 1.0)}});
            }
            if (!view.has_labels) continue;
            const auto [f, d] =
                bar_label_offset(label_position(applying_label_settings(view, i, k)));
            LabelPlace place;
            if (bar) {
                place.anchor_x = from + f * (to - from) + d;
                place.anchor_y = plot.y + offset + b;
            } else {
                // Column labels get a box at least 32 px wide, centred over the column.
                place.box_width = std::max(b, 32.0);
                place.anchor_x = plot.x + offset + (b - place.box_width) / 2;
                place.anchor_y = from + f * (to - from) - d;
                place.centered = true;
            }
            draw_data_label(sink, view, i, k, palette, place, total);
        }
    }
}

void draw_lines(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot) {
    const std::uint64_t n = view.categories;
    draw_value_axis(sink, view, plot);
    draw_category_labels(sink, view, plot);
    const bool stacked = plot_grouping(view) != Grouping::Clustered;
    std::optional<RunningStack> stack;
    if (stacked) stack.emplace(view, n);
    const std::vector<double> totals =
        view.has_labels ? category_totals(view, n) : std::vector<double>{};
    // Markers are on unless the group says otherwise.
    const bool markers = view.group == nullptr || view.group->marker.value_or(true);
    const std::vector<SeriesPointIndex>& series = view.series_list();
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (sink.exhausted()) return;
        const SeriesPointIndex& s = series[i];
        const SeriesLine line = series_line_width(s.series());
        // A series that draws nothing still piles up under the next ones.
        if (!line.drawn && !markers && !view.has_labels) {
            if (stack) {
                const std::uint64_t extent = value_extent(s, n);
                // The stack still advances for the categories that may hold a value, so the next
                // series stack on top of this one.
                for (std::uint64_t k = 0; k < extent; ++k) stack->add(k, s.value_at(k));
            }
            continue;
        }
        const std::string color = series_color(view, i);
        double previous_x = 0, previous_y = 0;
        for (std::uint64_t k = 0; k < n; ++k) {
            // The first point of a series always passes, since the check before the series already
            // stopped an exhausted sink.
            if (k > 0 && sink.exhausted()) return;
            double v = s.value_at(k);
            // A stacked line is drawn through the running top of each category.
            if (stack) v = stack->add(k, v).second;
            const double x = category_x(view, plot, k);
            const double y = value_y(view, plot, v);
            if (k > 0 && line.drawn) {
                emit_line(sink, color, previous_x, previous_y, x, y, line.width);
            }
            // The marker size, or 0 when no marker was drawn, lets the label clear the marker.
            const double marker_size = markers ? draw_point_marker(sink, view, i, k, x, y) : 0;
            if (view.has_labels) place_point_label(sink, view, i, k, x, y, marker_size, totals[k]);
            previous_x = x;
            previous_y = y;
        }
    }
}

void draw_areas(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot) {
    const std::uint64_t n = view.categories;
    const std::uint64_t drawn = std::min(n, MAX_AREA_POINTS);
    draw_value_axis(sink, view, plot);
    draw_category_labels(sink, view, plot);
    // Unstacked areas fill down to 0, or to the nearer end of the range when 0 lies outside it. A
    // range of 10 to 50 gives a base of 10.
    const double base = std::clamp(0.0, view.range.min, view.range.max);
    std::optional<RunningStack> stack;
    if (plot_grouping(view) != Grouping::Clustered) stack.emplace(view, drawn);
    const std::vector<double> totals =
        view.has_labels ? category_totals(view, drawn) : std::vector<double>{};
    const std::vector<SeriesPointIndex>& series = view.series_list();
    // These buffers are reused by every series, each of which overwrites every slot.
    std::vector<double> xs(static_cast<std::size_t>(drawn)), tops(xs.size()), bottoms(xs.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (sink.exhausted()) return;
        const SeriesPointIndex& s = series[i];
        for (std::uint64_t k = 0; k < drawn; ++k) {
            const double v = s.value_at(k);
            const auto [bottom, top] = stack ? stack->add(k, v) : std::pair{base, v};
            xs[k] = category_x(view, plot, k);
            tops[k] = value_y(view, plot, top);
            bottoms[k] = value_y(view, plot, bottom);
        }
        const std::string color = series_color(view, i);
        ChartPath path;
        path.reserve(2 * xs.size() + 1);
        for (std::size_t k = 0; k < xs.size(); ++k) {
            path.push_back(k == 0 ? ChartPathCommand{ChartPathCommand::Move{xs[k], tops[k]}}
                                  : ChartPathCommand{ChartPathCommand::Line{xs[k], tops[k]}});
        }
        // The outline runs along the tops from left to right, back along the bottoms from right to
        // left, then closes. Three points give seven commands, which matches the 2n + 1 reserved.
        for (std::size_t k = xs.size(); k-- > 0;) {
            path.push_back({ChartPathCommand::Line{xs[k], bottoms[k]}});
        }
        path.push_back({ChartPathCommand::Close{}});
        emit_filled_path(sink, plot, std::move(path), color);
        for (std::size_t k = 1; k < xs.size(); ++k) {
            if (sink.exhausted()) return;
            // The top edge of the area is stroked again as 1.5 px lines.
            emit_line(sink, color, xs[k - 1], tops[k - 1], xs[k], tops[k], 1.5);
        }
        if (!view.has_labels) continue;
        for (std::size_t k = 0; k < xs.size(); ++k) {
            draw_data_label(sink, view, i, k, view.palette_index(i),
                            {xs[k], tops[k] - 3, 48, false}, totals[k]);
        }
    }
}

void draw_marker(ChartPrimitiveSink& sink, MarkerSymbol symbol, std::string_view color, double x,
                 double y, double size) {
    if (symbol == MarkerSymbol::NoMarker || sink.exhausted()) return;
    const double h = size / 2;
    if (symbol == MarkerSymbol::Square) {
        if (size > 0) {
            // A square is emitted as a plain rect, and only when its size is positive.
            sink.emit({ChartPrimitive::Rect{std::string(color), x - h, y - h, size, size}});
        }
        return;
    }
    ChartPath outline;
    switch (symbol) {
        case MarkerSymbol::Dash:
            outline = {{ChartPathCommand::Move{x - h, y - h / 4}},
                       {ChartPathCommand::Line{x + h, y - h / 4}},
                       {ChartPathCommand::Line{x + h, y + h / 4}},
                       {ChartPathCommand::Line{x - h, y + h / 4}},
                       {ChartPathCommand::Close{}}};
            break;
        case MarkerSymbol::Diamond:
            // The first vertex points straight up, which turns the square into a diamond.
            outline = regular_polygon_path(4, x, y, h, -std::numbers::pi / 2);
            break;
        case MarkerSymbol::Dot:
            // A dot has half the radius of the default circle.
            outline = regular_polygon_path(24, x, y, h / 2, 0);
            break;
        case MarkerSymbol::Plus:
            outline = plus_marker_polygon(x, y, h, 0);
            break;
        case MarkerSymbol::Star:
            for (int k = 0; k < 10; ++k) {
                // Ten vertices pi/5 apart, starting straight up, alternate between the outer
                // radius h and the inner radius 0.42h.
                const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
                const double radius = k % 2 == 0 ? h : 0.42 * h;
                const double px = x + radius * std::cos(angle), py = y + radius * std::sin(angle);
                outline.push_back(k == 0 ? ChartPathCommand{ChartPathCommand::Move{px, py}}
                                         : ChartPathCommand{ChartPathCommand::Line{px, py}});
            }
            outline.push_back({ChartPathCommand::Close{}});
            break;
        case MarkerSymbol::Triangle:
            outline = regular_polygon_path(3, x, y, h, -std::numbers::pi / 2);
            break;
        case MarkerSymbol::X:
            // An X is the plus shape turned by 45 degrees.
            outline = plus_marker_polygon(x, y, h, std::numbers::pi / 4);
            break;
        default:
            outline = regular_polygon_path(24, x, y, h, 0);
            break;
    }
    ChartPrimitive::Path path;
    path.commands = std::move(outline);
    path.fill = color;
    // Every path marker reports a size × size box centred on the point.
    path.x = x - h;
    path.y = y - h;
    path.width = size;
    path.height = size;
    sink.emit({std::move(path)});
}

double draw_point_marker(ChartPrimitiveSink& sink, const PlotGroupView& view,
                         std::size_t series_index, std::uint64_t point, double x, double y) {
    const SeriesPointIndex& series = view.series_list()[series_index];
    // The automatic symbols cycle within the group; only colours run chart-wide.
    const MarkerSymbol symbol = marker_symbol_for(series, point, series_index);
    const double size = marker_size_px(series, point);
    draw_marker(sink, symbol, series_color_for(series, point, view.palette_index(series_index)), x,
                y, size);
    // Returns the size drawn, or 0 for no marker, so place_point_label puts the label right next
    // to the point.
    return symbol == MarkerSymbol::NoMarker ? 0 : size;
}

void place_point_label(ChartPrimitiveSink& sink, const PlotGroupView& view, std::size_t series,
                       std::uint64_t point, double x, double y, double marker_size, double total) {
    const ChartDataLabels* settings = applying_label_settings(view, series, point);
    const double size = label_text_style(view, settings).sizePx;
    // The gap from the point clears half the marker plus 3 px. A 7 px marker gives 6.5 px.
    const double e = marker_size / 2 + 3;
    const std::string_view position = label_position(settings);
    // By default the label sits right of the point, left-aligned, with 0.35 of the font size as
    // the baseline shift. The known positions replace this with 48 px centred boxes.
    LabelPlace place{x + e, y + 0.35 * size, 48, false};
    if (position == "ctr") place = {x - 24, y + 0.35 * size, 48, true};
    if (position == "b") place = {x - 24, y + e + 0.75 * size, 48, true};
    if (position == "l") place = {x - e - 48, y + 0.35 * size, 48, true};
    if (position == "t") place = {x - 24, y - e - 0.25 * size, 48, true};
    draw_data_label(sink, view, series, point, view.palette_index(series), place, total);
}

void emit_filled_path(ChartPrimitiveSink& sink, const PlotRect& plot, ChartPath commands,
                      std::string_view fill) {
    // An empty path and an exhausted sink both emit nothing.
    if (commands.empty() || sink.exhausted()) return;
    ChartPrimitive::Path path;
    path.commands = std::move(commands);
    path.fill = fill;
    path.x = plot.x;
    path.y = plot.y;
    // The path's box is the whole plot area, not the bounds of the path itself.
    path.width = plot.width;
    path.height = plot.height;
    sink.emit({std::move(path)});
}

void emit_outlined_disc_path(ChartPrimitiveSink& sink, ChartPath commands, std::string fill,
                             double cx, double cy, double radius) {
    if (sink.exhausted()) return;
    ChartPrimitive::Path path;
    path.commands = std::move(commands);
    path.fill = std::move(fill);
    // Each disc gets a white outline 1 px wide, and its box is the circle's bounds.
    path.stroke = "#FFFFFF";
    path.stroke_width = 1;
    path.x = cx - radius;
    path.y = cy - radius;
    path.width = 2 * radius;
    path.height = 2 * radius;
    sink.emit({std::move(path)});
}

}  // namespace ooxml_drawingml::chart
