/*
 * Draws one plot group's plot area: it picks the drawing for the chart type and provides the axis
 * pieces that drawing shares. The value axis draws minor gridlines first. For each major tick it
 * then draws a gridline, a label and a tick mark, and it finishes with its lines and titles.
 * Category labels thin out by a stride so that neighbours do not overlap. Groups that share axes
 * draw only the parts their draws_value_axis and draws_category_axis flags allow. Everything goes
 * through the sink, so once the budget is spent nothing more is kept.
 */
#include "ooxml_drawingml/chart/geometry/plot_area.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ooxml_drawingml/chart/geometry/axis_labels.hpp"
#include "ooxml_drawingml/chart/geometry/category_series.hpp"
#include "ooxml_drawingml/chart/geometry/chart_text.hpp"
#include "ooxml_drawingml/chart/geometry/radial_series.hpp"
#include "ooxml_drawingml/chart/geometry/stock_surface.hpp"
#include "ooxml_drawingml/chart/geometry/xy_series.hpp"
#include "ooxml_drawingml/chart/scale/chart_colors.hpp"
#include "platform/core/units.hpp"

namespace ooxml_drawingml::chart {

namespace {

// The look of an axis line: nothing when switched off.
struct AxisLineLook {
    // False only when the axis line is explicitly switched off.
    bool drawn = true;
    std::string color{AXIS_COLOR};
    double width = 1;
};

// Defaults hold with no axis or no line element. A width converts from EMU to px and is clamped to
// 1..16, so a sub-pixel width still draws at 1 px.
AxisLineLook line_look(const ChartAxis* axis) {
    AxisLineLook look;
    if (axis == nullptr || !axis->line) return look;
    const ChartLine& line = *axis->line;
    if (line.none) look.drawn = false;
    // As series colours: a colour given as bare hexadecimal digits is painted with its "#".
    if (line.color) look.color = hash_color_text(*line.color);
    if (line.widthEmu && std::isfinite(*line.widthEmu)) {
        look.width = std::clamp(*line.widthEmu / platform::EMU_PER_PIXEL, 1.0, 16.0);
    }
    return look;
}

void emit_axis_line(ChartPrimitiveSink& sink, const ChartAxis* axis, double x1, double y1,
                    double x2, double y2) {
    const AxisLineLook look = line_look(axis);
    if (look.drawn) emit_line(sink, look.color, x1, y1, x2, y2, look.width);
}

// With horizontal bars values run across, so gridlines stand vertical at x = position; otherwise
// they lie horizontal at y = position, spanning the plot.
void draw_gridline(ChartPrimitiveSink& sink, const PlotRect& plot, bool bar, double position,
                   double width) {
    if (bar) {
        emit_line(sink, GRIDLINE_COLOR, position, plot.y, position, plot.y + plot.height, width);
    } else {
        emit_line(sink, GRIDLINE_COLOR, plot.x, position, plot.x + plot.width, position, width);
    }
}

// An absent line element leaves the gridline on; only an explicit none turns it off.
bool line_switched_off(const platform::Boxed<ChartLine>& line) {
    return line && line->none;
}

// The tick mark's extent across the axis line, outward positive.
std::optional<std::pair<double, double>> tick_mark_span(const ChartAxis* axis) {
    // Marks are 7 px long: "out" lies outside the axis line, "in" inside, and "cross" reaches 3.5
    // px each way. Any other value draws no mark.
    if (axis == nullptr || !axis->majorTickMark) return std::nullopt;
    const std::string_view mark = *axis->majorTickMark;
    if (mark == "cross") return std::pair{-3.5, 3.5};
    if (mark == "out") return std::pair{0.0, 7.0};
    if (mark == "in") return std::pair{-7.0, 0.0};
    return std::nullopt;
}

void draw_axis_titles(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot,
                      bool bar, double value_label_size) {
    const ChartTextStyle style = category_axis_text_style(view);
    const double gap = bar ? value_label_size : style.sizePx;
    // Skips the tick-label band and one more gap: at 10 px, away from bars, this is bottom + 6 + 7
    // + 10 + 10 = bottom + 33.
    const double bottom_baseline = plot.y + plot.height + 0.6 * gap + 7 + gap + value_label_size;
    // The value title goes top left and the category title below the plot;
    // horizontal bars swap them.
    const auto place = [&](const std::optional<std::string_view>& title, bool at_bottom) {
        if (is_blank(title)) return;
        if (at_bottom) {
            emit_text(sink, *title, style, false, plot.x, bottom_baseline, plot.width);
        } else {
            // The top title starts 4 px into the label margin, with its baseline 5 px above the
            // plot, and its box spans the rest of the margin plus the plot.
            emit_text(sink, *title, style, false, plot.x - plot.label_margin + 4, plot.y - 5,
                      plot.label_margin + plot.width - 4);
        }
    };
    // at_bottom is `bar` for the value title and `!bar` for the category title, so horizontal bars
    // put the value title below and the category title on top.
    if (view.draws_value_axis && !view.value_axis_hidden()) place(view.value_axis_title, bar);
    if (view.shows_category_labels()) place(view.category_axis_title, !bar);
}

}  // namespace

void emit_line(ChartPrimitiveSink& sink, std::string_view color, double x1, double y1, double x2,
               double y2, double width) {
    // Returns before building the colour string once nothing more would be kept.
    if (sink.exhausted()) return;
    sink.emit({ChartPrimitive::Line{std::string(color), x1, y1, x2, y2, width}});
}

std::uint64_t category_slot(const PlotGroupView& view, std::uint64_t k, std::uint64_t n, bool bar) {
    const bool reversed = view.category_axis != nullptr && view.category_axis->reversed;
    // The order flips when exactly one of reversed or bar holds, so a reversed horizontal-bar axis
    // runs top-down. With n = 4 and a flip, k = 0 takes slot 3.
    return reversed != bar ? n - 1 - k : k;
}

double category_x(const PlotGroupView& view, const PlotRect& plot, std::uint64_t k) {
    const std::uint64_t n = view.slots;
    const double slot = static_cast<double>(category_slot(view, k, n, false));
    const bool mid_cat = view.value_axis != nullptr && view.value_axis->crossBetween &&
                         *view.value_axis->crossBetween == "midCat";
    // With 5 slots over 400 px, midCat puts slot 0 at plot.x and slot 4 at plot.x + 400, 100 px
    // apart. Otherwise slots are 80 px apart, starting at plot.x + 40. max(n - 1, 1) stops a
    // single slot from dividing by zero.
    if (mid_cat) return plot.x + slot * plot.width / std::max(static_cast<double>(n) - 1, 1.0);
    return plot.x + (slot + 0.5) * plot.width / static_cast<double>(n);
}

double value_y(const PlotGroupView& view, const PlotRect& plot, double value) {
    return value_to_plot_coordinate(view.range, plot.x, plot.y, plot.width, plot.height, false,
                                    value);
}

std::string series_color(const PlotGroupView& view, std::size_t series_index) {
    const std::string& own = view.series_list()[series_index].series().color;
    // Own colours may be bare hex digits, hence hash_color_text; the palette index is the series'
    // chart-wide position, not its place in this view.
    return own.empty() ? default_series_color(view.palette_index(series_index))
                       : hash_color_text(own);
}

std::vector<double> category_totals(const PlotGroupView& view, std::uint64_t n) {
    std::vector<double> totals(static_cast<std::size_t>(n), 0.0);
    for (const SeriesPointIndex& series : view.series_list()) {
        // Absolute values, so negative values add to a category's total as well.
        for (std::uint64_t k = 0; k < n; ++k) totals[k] += std::abs(series.value_at(k));
    }
    return totals;
}

void draw_value_axis(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot) {
    const bool bar = view.chartType == "bar";
    // What a group sharing its axes leaves to the first group drawn on them.
    const bool value_part = view.draws_value_axis;
    const bool category_part = view.draws_category_axis;
    const ValueScale& range = view.range;
    const ChartAxis* axis = view.value_axis;
    const ChartTextStyle style = value_axis_text_style(view);
    const double size = style.sizePx;
    const bool far = view.far_value_axis();
    // Where the axis line runs, and which way is outward.
    const double position =
        bar ? (far ? plot.y : plot.y + plot.height) : (far ? plot.x + plot.width : plot.x);
    // +1 means toward larger coordinates: down from a bottom axis, right from a far vertical axis.
    const double outward = bar ? (far ? -1 : 1) : (far ? 1 : -1);
    // With no axis record, major gridlines draw by default. Minor ones need gridlines, a line not
    // switched off and a minor unit.
    const bool major_grid =
        axis == nullptr || (axis->majorGridlines && !line_switched_off(axis->majorGridlineLine));
    const bool minor_grid = axis != nullptr && axis->minorGridlines &&
                            !line_switched_off(axis->minorGridlineLine) && axis->minorUnit;
    const auto coordinate = [&](double value) {
        return value_to_plot_coordinate(range, plot.x, plot.y, plot.width, plot.height, bar, value);
    };

    if (minor_grid && value_part) {
        for (const double tick : axis_tick_values(range, axis->minorUnit)) {
            draw_gridline(sink, plot, bar, coordinate(tick), 0.25);
        }
    }
    const std::vector<double> ticks =
        value_part ? axis_tick_values(range, axis != nullptr ? axis->majorUnit : std::nullopt)
                   : std::vector<double>{};
    const auto mark = tick_mark_span(axis);
    const double gap = 0.6 * size + 7;
    for (auto it = ticks.rbegin(); it != ticks.rend(); ++it) {
        // Stops before the axis lines and titles too, since nothing more would be kept.
        if (sink.exhausted()) return;
        const double at = coordinate(*it);
        if (major_grid) draw_gridline(sink, plot, bar, at, 0.5);
        // A hidden axis keeps its gridlines but loses its labels and marks.
        if (axis != nullptr && axis->hidden) continue;
        const std::string label = tick_label_text(*it, axis, range);
        const double width = simple_text_width(label, size, style.spacingPx);
        if (!bar) {
            // Labels end gap = 0.6 em + 7 px (13 px at 10 px) from the plot edge because the box
            // is the estimated width. The baseline is a quarter em below the tick so the text
            // centres on it.
            const double x = far ? plot.x + plot.width + gap : plot.x - gap - width;
            emit_text(sink, label, style, false, x, at + 0.25 * size, width);
        } else {
            const double baseline =
                far ? plot.y - gap - 0.25 * size : plot.y + plot.height + gap + 0.75 * size;
            // Centred on the tick: the box is twice the width and starts one width to its left.
            emit_text(sink, label, style, true, at - width, baseline, 2 * width);
        }
        if (mark) {
            const double from = position + outward * mark->first;
            const double to = position + outward * mark->second;
            if (bar) {
                emit_line(sink, AXIS_COLOR, at, from, at, to, 1);
            } else {
                emit_line(sink, AXIS_COLOR, from, at, to, at, 1);
            }
        }
    }
    const double right = plot.x + plot.width;
    const double bottom = plot.y + plot.height;
    // A far axis draws only its own line, on the top edge for bars and the right edge otherwise,
    // and no titles.
    if (far) {
        if (!value_part) return;
        if (bar) {
            emit_axis_line(sink, axis, plot.x, plot.y, right, plot.y);
        } else {
            emit_axis_line(sink, axis, right, plot.y, right, bottom);
        }
        return;
    }
    // The left line is the category axis's for horizontal bars, else the
    // value axis's; the bottom line the other one.
    if (bar ? category_part : value_part) {
        emit_axis_line(sink, bar ? view.category_axis : axis, plot.x, plot.y, plot.x, bottom);
    }
    if (bar ? value_part : category_part) {
        emit_axis_line(sink, bar ? axis : view.category_axis, plot.x, bottom, right, bottom);
    }
    draw_axis_titles(sink, view, plot, bar, size);
}

void draw_x_value_axis(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot,
                       const ValueScale& x_range) {
    // Draws only if some series has a point with both a finite x and a finite value, looking at no
    // more than CHART_VALUE_BUDGET x values per series.
    const bool any_point = std::ranges::any_of(view.series_list(), [](const SeriesPointIndex& s) {
        const std::span<const double> xs = s.x_values();
        const std::size_t n = std::min<std::size_t>(xs.size(), CHART_VALUE_BUDGET);
        for (std::size_t k = 0; k < n; ++k) {
            if (std::isfinite(xs[k]) && s.finite_value(k)) return true;
        }
        return false;
    });
    if (!any_point || !view.draws_x_axis || view.category_axis_hidden()) return;
    const ChartAxis* axis = view.horizontal_axis;
    const ChartTextStyle& style = view.base_style;
    const double size = style.sizePx;
    // The same band as category labels: at 10 px the baseline is 6 + 7 + 7.5 = 20.5 px below the
    // plot.
    const double baseline = plot.y + plot.height + 0.6 * size + 7 + 0.75 * size;
    for (const double tick :
         axis_tick_values(x_range, axis != nullptr ? axis->majorUnit : std::nullopt)) {
        if (sink.exhausted()) return;
        const std::string label = tick_label_text(tick, axis, x_range);
        const double width = simple_text_width(label, size, style.spacingPx);
        const double x = plot.x + value_fraction(x_range, tick) * plot.width;
        emit_text(sink, label, style, true, x - width, baseline, 2 * width);
    }
}

std::uint64_t category_label_stride(const PlotGroupView& view, double spacing, bool bar) {
    const std::uint64_t n = view.slots;
    // With fewer than two slots no labels can collide.
    if (n < 2) return 1;
    const ChartTextStyle style = category_axis_text_style(view);
    const double size = style.sizePx;
    double extent = 0;
    for (std::uint64_t k = 0; k < n; ++k) {
        const std::string text = view.axis_labels().label(k);
        const std::vector<std::string_view> lines = label_lines(text);
        if (bar) {
            // For horizontal bars the extent is the label's height: one em plus 1.2 em for each
            // further line.
            extent = std::max(extent, size + static_cast<double>(lines.size() - 1) * 1.2 * size);
            continue;
        }
        for (const std::string_view line : lines) {
            extent = std::max(extent, simple_text_width(line, size, style.spacingPx));
        }
    }
    const double needed = extent + CATEGORY_LABEL_GAP;
    // A non-positive, NaN or infinite spacing leaves only the first label.
    if (!(spacing > 0) || !std::isfinite(spacing)) return n;
    if (needed <= spacing) return 1;
    // An extent of 40 plus a 2 px gap at a spacing of 15 needs ceil(2.8) = 3, so every third label
    // shows. A stride of n or more is capped at n, which leaves only the first.
    const double stride = std::ceil(needed / spacing);
    return stride >= static_cast<double>(n) ? n : static_cast<std::uint64_t>(stride);
}

double category_label_baseline(const PlotGroupView& view, const PlotRect& plot, double size,
                               std::size_t line, std::size_t lines) {
    if (view.opposite) {
        // Above the plot the last line sits nearest, and earlier lines climb 1.2 em each.
        return plot.y - (0.6 * size + 7) - 0.25 * size -
               static_cast<double>(lines - 1 - line) * 1.2 * size;
    }
    return plot.y + plot.height + 0.6 * size + 7 + 0.75 * size +
           static_cast<double>(line) * 1.2 * size;
}

void draw_category_labels(ChartPrimitiveSink& sink, const PlotGroupView& view,
                          const PlotRect& plot) {
    if (!view.shows_category_labels()) return;
    const std::uint64_t n = view.slots;
    const ChartTextStyle style = category_axis_text_style(view);
    const double size = style.sizePx;
    const double spacing =
        n > 1 ? std::abs(category_x(view, plot, 1) - category_x(view, plot, 0)) : plot.width;
    const std::uint64_t stride = category_label_stride(view, spacing, false);
    // One slot wide when every label shows, else stride slots wide; at least 32 px either way.
    const double box = stride == 1 ? std::max(plot.width / static_cast<double>(n), 32.0)
                                   : std::max(static_cast<double>(stride) * spacing, 32.0);
    for (std::uint64_t k = 0; k < n && !sink.exhausted(); k += stride) {
        const std::string text = view.axis_labels().label(k);
        const double left = category_x(view, plot, k) - box / 2;
        const std::vector<std::string_view> lines = label_lines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            emit_text(sink, lines[i], style, true, left,
                      category_label_baseline(view, plot, size, i, lines.size()), box);
        }
    }
}

void draw_plot_area(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot,
                    const ChartRect& frame) {
    const std::string_view type = view.chartType;
    // Pie kinds are laid out in the frame and skip the empty check below.
    if (type == "pie" || type == "ofPie" || type == "doughnut") {
        draw_pie(sink, view, frame, type == "doughnut");
        return;
    }
    if (view.series_list().empty() || view.categories == 0) return;
    if (type == "bar") return draw_bars(sink, view, plot, true);
    if (type == "line") return draw_lines(sink, view, plot);
    if (type == "area") return draw_areas(sink, view, plot);
    if (type == "radar") return draw_radar(sink, view, frame);
    if (type == "scatter") return draw_scatter(sink, view, plot);
    if (type == "bubble") return draw_bubbles(sink, view, plot);
    if (type == "stock") return draw_stock(sink, view, plot);
    if (type == "surface") return draw_surface(sink, view, plot);
    // Any other type draws bars with the bar flag off, the orientation in which values run upward.
    draw_bars(sink, view, plot, false);
}

}  // namespace ooxml_drawingml::chart
