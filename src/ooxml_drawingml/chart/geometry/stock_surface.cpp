/*
 * Draws stock and surface charts into a sink, and stops once the sink reports it is exhausted.
 * draw_stock falls back to draw_lines when there are fewer than three series. Otherwise it takes
 * the open, high, low and close roles from the end of the series list, draws the value axis, and
 * for each category slot emits a label, a high-low line, and either ticks or an up/down box.
 * draw_surface stacks one row of cells per series, starting at the plot bottom. Each cell is
 * coloured by its value's band, or drawn as wireframe edges instead, and series names go on the
 * left with category labels below.
 */
#include "ooxml_drawingml/chart/geometry/stock_surface.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "ooxml_drawingml/chart/geometry/category_series.hpp"
#include "ooxml_drawingml/chart/geometry/chart_text.hpp"

namespace ooxml_drawingml::chart {

namespace {

// draw_surface picks index round(fraction × 7). A fraction of 0.5 gives 3.5, which rounds up to
// band 4.
constexpr std::array<std::string_view, 8> SURFACE_BANDS = {
    "#264478", "#4472C4", "#5B9BD5", "#70AD47", "#A9D18E", "#FFC000", "#ED7D31", "#9E480E"};
// Caps rows × columns. With 4 series the grid gets at most 16384 / 4 = 4096 columns.
constexpr std::uint64_t MAX_SURFACE_CELLS = 16384;

void emit_rect(ChartPrimitiveSink& sink, std::string_view fill, double x, double y, double width,
               double height) {
    if (sink.exhausted()) return;
    sink.emit({ChartPrimitive::Rect{std::string(fill), x, y, width, height}});
}

// Points into the caller's series vector, so it stays valid only as long as that vector does. open
// stays null for a three-series chart.
struct StockRoles {
    const SeriesPointIndex* open = nullptr;
    const SeriesPointIndex* high = nullptr;
    const SeriesPointIndex* low = nullptr;
    const SeriesPointIndex* close = nullptr;
};

// Three series: high, low, close; four or more: the last four as open,
// high, low, close.
StockRoles stock_roles(const std::vector<SeriesPointIndex>& series) {
    // Needs at least three series, which draw_stock checks first. With five series, series 0 is
    // ignored and series 1 to 4 become open, high, low and close.
    const std::size_t n = series.size();
    if (n == 3) return {nullptr, &series[0], &series[1], &series[2]};
    return {&series[n - 4], &series[n - 3], &series[n - 2], &series[n - 1]};
}

}  // namespace

void draw_stock(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot) {
    const std::vector<SeriesPointIndex>& series = view.series_list();
    if (series.size() < 3) return draw_lines(sink, view, plot);
    const std::uint64_t n = view.categories;
    draw_value_axis(sink, view, plot);
    const std::uint64_t slots = view.slots;
    const double width = bar_slot_widths(view, slots, plot.width).category_width;
    const StockRoles roles = stock_roles(series);
    const bool has_open = roles.open != nullptr;
    const ChartPlotGroup* group = view.group;
    // A three-series chart always gets its high-low line. When there is an open series, the
    // group's hiLowLines decides.
    const bool high_low = group == nullptr || !has_open || group->hiLowLines;
    const bool up_down = has_open && (group == nullptr || group->upDownBars);
    const bool reversed = view.category_axis != nullptr && view.category_axis->reversed;
    const ChartTextStyle& style = view.base_style;
    const double s = style.sizePx;
    const auto y_of = [&](const SeriesPointIndex* role, std::uint64_t k) {
        return value_y(view, plot, role->value_at(k));
    };
    // The group that draws the category axis labels every slot of it.
    const std::uint64_t visited = view.draws_category_axis ? slots : n;
    // Slots past the category count still get their label, but the check below skips their marks.
    for (std::uint64_t k = 0; k < visited && !sink.exhausted(); ++k) {
        // A reversed axis mirrors the slot: with 5 slots, k = 0 lands in slot 4.
        const double left = plot.x + static_cast<double>(reversed ? slots - 1 - k : k) * width;
        const double centre = left + width / 2;
        if (view.shows_category_labels()) {
            // The label sits 1.35 × font size + 7 below the plot, which is 20.5 px at a 10 px
            // font. It is inset 2 px on each side.
            emit_text(sink, view.axis_labels().label(k), style, false, left + 2,
                      plot.y + plot.height + 0.6 * s + 7 + 0.75 * s, width - 4);
        }
        if (k >= n) continue;
        if (high_low) {
            emit_line(sink, AXIS_COLOR, centre, y_of(roles.high, k), centre, y_of(roles.low, k), 1);
        }
        // The tick half-length is a quarter of the category width, kept within 1 to 12. A 100 px
        // width gives 25, clamped to 12.
        const double half = std::clamp(width / 4, 1.0, 12.0);
        const double close = y_of(roles.close, k);
        if (!has_open) {
            emit_line(sink, AXIS_COLOR, centre, close, centre + half, close, 1);
            continue;
        }
        const double open = y_of(roles.open, k);
        if (!up_down) {
            emit_line(sink, AXIS_COLOR, centre - half, open, centre, open, 1);
            emit_line(sink, AXIS_COLOR, centre, close, centre + half, close, 1);
            continue;
        }
        // Skips the box when its width is not positive. This also catches NaN, because std::clamp
        // passes NaN through unchanged.
        if (!(2 * half > 0)) continue;
        const double top = std::min(open, close);
        // At least 1 px tall, so equal open and close still leave a visible box.
        const double height = std::max(std::abs(open - close), 1.0);
        // Direction is judged on the raw values, not on pixel y. A rising or flat point gets a
        // white box with a left edge line; a falling one gets a box filled in the axis colour.
        if (roles.open->value_at(k) <= roles.close->value_at(k)) {
            emit_rect(sink, "#FFFFFF", centre - half, top, 2 * half, height);
            emit_line(sink, AXIS_COLOR, centre - half, top, centre - half, top + height, 1);
        } else {
            emit_rect(sink, AXIS_COLOR, centre - half, top, 2 * half, height);
        }
    }
}

void draw_surface(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot) {
    const std::vector<SeriesPointIndex>& series = view.series_list();
    const std::uint64_t n = view.categories;
    // Without categories or series nothing is drawn, not even the axes.
    if (n == 0 || series.empty()) return;
    const std::uint64_t rows = series.size();
    const double bottom = plot.y + plot.height;
    emit_line(sink, AXIS_COLOR, plot.x, plot.y, plot.x, bottom, 1);
    emit_line(sink, AXIS_COLOR, plot.x, bottom, plot.x + plot.width, bottom, 1);
    // At least one column even when 16384 / rows is zero. In that case only the series names are
    // drawn.
    const std::uint64_t columns = std::max<std::uint64_t>(std::min(MAX_SURFACE_CELLS / rows, n), 1);
    const double cell_width = plot.width / static_cast<double>(columns);
    const double cell_height = plot.height / static_cast<double>(rows);
    const bool wireframe = view.group != nullptr && view.group->wireframe.value_or(false);
    const bool reversed = view.category_axis != nullptr && view.category_axis->reversed;
    const ChartTextStyle& style = view.base_style;
    const auto column_x = [&](std::uint64_t j) {
        return plot.x + static_cast<double>(reversed ? columns - 1 - j : j) * cell_width;
    };
    for (std::uint64_t i = 0; i < rows; ++i) {
        if (sink.exhausted()) return;
        // Row 0 fills the bottom band, and each later series sits one cell height higher.
        const double top = bottom - static_cast<double>(i + 1) * cell_height;
        const auto& own_name = series[i].series().name;
        const std::string_view name = own_name ? std::string_view(*own_name) : std::string_view();
        // Over the cap no cells are drawn, only the names, and the category labels are skipped as
        // well.
        if (rows > MAX_SURFACE_CELLS) {
            emit_text(sink, name, style, false, plot.x - 38, top + 0.6 * cell_height, 36);
            continue;
        }
        for (std::uint64_t j = 0; j < columns; ++j) {
            const double x = column_x(j);
            // Wireframe cells draw only their top and left edges.
            if (wireframe) {
                emit_line(sink, AXIS_COLOR, x, top, x + cell_width, top, 0.5);
                emit_line(sink, AXIS_COLOR, x, top, x, top + cell_height, 0.5);
                continue;
            }
            if (!(cell_width > 0) || !(cell_height > 0)) continue;
            const double f = value_fraction(view.range, series[i].value_at(j));
            const auto band = static_cast<std::size_t>(std::clamp(std::round(f * 7), 0.0, 7.0));
            emit_rect(sink, SURFACE_BANDS[band], x, top, cell_width, cell_height);
        }
        // The name sits 38 px left of the plot and is at most 36 px wide.
        emit_text(sink, name, style, false, plot.x - 38, top + 0.6 * cell_height, 36);
    }
    if (rows > MAX_SURFACE_CELLS) return;
    const double s = style.sizePx;
    // There is one label per drawn column, so categories beyond the column cap get no label.
    for (std::uint64_t j = 0; j < columns && !sink.exhausted(); ++j) {
        emit_text(sink, view.labels.label(j), style, false, column_x(j) + 2,
                  bottom + 0.6 * s + 7 + 0.75 * s, cell_width - 4);
    }
}

}  // namespace ooxml_drawingml::chart
