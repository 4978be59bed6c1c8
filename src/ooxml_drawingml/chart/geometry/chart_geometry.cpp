/*
 * Lays one chart out in a page rectangle and emits it through the sink: the background fill, then
 * the title, then the plot area of each plot group, then the legend. Layout runs in a fixed order:
 * the title band is measured, plot-group views are built, then a placing step measures axis
 * margins, lays out the legend with a minimum plot height derived from those margins, and sizes
 * the plot from what remains. Scaling can change the views' labels, so that placing step may run
 * twice. Doughnut, ofPie, radar and pie groups are left out of margin measurement and are drawn in
 * a separate frame rectangle.
 */
#include "ooxml_drawingml/chart/geometry/chart_geometry.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ooxml_drawingml/chart/geometry/axis_labels.hpp"
#include "ooxml_drawingml/chart/geometry/axis_margins.hpp"
#include "ooxml_drawingml/chart/geometry/chart_legend.hpp"
#include "ooxml_drawingml/chart/geometry/chart_text.hpp"
#include "ooxml_drawingml/chart/geometry/plot_area.hpp"
#include "ooxml_drawingml/chart/geometry/plot_group_view.hpp"

namespace ooxml_drawingml::chart {

namespace {

constexpr double EDGE_PADDING = 9.5;
constexpr double MIN_PLOT_SIZE = 24;

// Non-finite values become 0 and finite ones are held within ±1e9, so a NaN or infinite input
// rectangle cannot spread into the layout sums.
double clamped_coordinate(double v) {
    return std::isfinite(v) ? std::clamp(v, -1e9, 1e9) : 0;
}

ChartRect clamped(const ChartRect& rect) {
    return {clamped_coordinate(rect.x), clamped_coordinate(rect.y), clamped_coordinate(rect.width),
            clamped_coordinate(rect.height)};
}

// These types are laid out in the frame rather than inside axis margins, so chart_margins skips
// them and a chart made only of them uses a fixed minimum plot height.
bool lays_out_in_frame(std::string_view chart_type) {
    return chart_type == "doughnut" || chart_type == "ofPie" || chart_type == "radar" ||
           chart_type == "pie";
}

// Uppercase hex with two digits per channel: (255, 128, 0) gives "#FF8000".
std::string hex_color(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return fmt::format("#{:02X}{:02X}{:02X}", r, g, b);
}

// Averages each channel weighted by the stop's alpha, truncating. Example: #FF0000 at alpha 255
// and #0000FF at alpha 85 give alpha_sum 340, red 255*255/340 = 191, blue 255*85/340 = 63 and mean
// alpha 170, so "#BF003FAA". The list must be non-empty, since the mean alpha divides by its size.
std::string mixed_stops(const std::vector<Rgba>& stops) {
    std::uint64_t alpha_sum = 0;
    for (const Rgba& stop : stops) alpha_sum += stop.a;
    std::array<std::uint8_t, 3> channels{};
    for (int c = 0; c < 3; ++c) {
        // With every stop fully transparent all weights are zero, so the channel falls back to
        // average_channel instead of dividing by zero.
        if (alpha_sum == 0) {
            channels[c] = average_channel(stops, c);
            continue;
        }
        std::uint64_t weighted = 0;
        for (const Rgba& stop : stops) {
            const std::uint8_t value = c == 0 ? stop.r : c == 1 ? stop.g : stop.b;
            weighted += std::uint64_t{value} * stop.a;
        }
        channels[c] = static_cast<std::uint8_t>(weighted / alpha_sum);
    }
    std::string color = hex_color(channels[0], channels[1], channels[2]);
    const std::uint64_t mean_alpha = alpha_sum / stops.size();
    // A fully opaque mean keeps the six-digit form; any other mean appends its alpha as two more
    // hex digits.
    if (mean_alpha != 255) color += fmt::format("{:02X}", mean_alpha);
    return color;
}

struct Margins {
    AxisMargins axis;
    double top_allowance = 0;   // above the plot, for a bar chart's axis title
    double secondary_room = 0;  // right of it, for a secondary value axis
};

// Primary views merge side by side by maximum, the first one copied whole; opposite views send
// their left and right blocks to the right and their bottom block to the top; secondary views add
// only bottom room for category labels. Fixed allowances of 18 above and 38 on the right are taken
// when a bar group has a category-axis title or the secondary value axis is shown, and each is
// raised to the opposite views' far edges when those need more.
Margins chart_margins(const ChartGeometryInput& chart, const AxisLookup& axes,
                      const std::vector<PlotGroupView>& views, double width) {
    Margins margins;
    bool any = false;
    // The far edges a group running the other way draws its labels on.
    double far_right = 0, far_top = 0;
    // Below the plot, the category labels of secondary sets.
    double secondary_bottom = 0;
    for (const PlotGroupView& view : views) {
        if (lays_out_in_frame(view.chartType)) continue;
        if (view.secondary) {
            // Its value labels have the room kept on the right; its
            // category labels stand below the plot as the primary ones
            // do, and keep their room when those are hidden.
            if (view.chartType != "bar" && view.draws_category_axis) {
                secondary_bottom = std::max(secondary_bottom, axis_margins(view, width).bottom);
            }
            continue;
        }
        const AxisMargins m = axis_margins(view, width);
        if (view.opposite) {
            // Its left block goes right and its bottom block on top.
            far_right = std::max({far_right, m.left, m.right});
            far_top = std::max(far_top, m.bottom);
            continue;
        }
        if (!any) {
            margins.axis = m;
            any = true;
            continue;
        }
        margins.axis.left = std::max(margins.axis.left, m.left);
        margins.axis.top = std::max(margins.axis.top, m.top);
        margins.axis.right = std::max(margins.axis.right, m.right);
        margins.axis.bottom = std::max(margins.axis.bottom, m.bottom);
        margins.axis.overhang = std::max(margins.axis.overhang, m.overhang);
    }
    // The secondary views' bottom room is used only when a primary view set the margins; otherwise
    // the axis margins stay at their defaults.
    if (any) margins.axis.bottom = std::max(margins.axis.bottom, secondary_bottom);
    const bool bar_title = std::ranges::any_of(views, [](const PlotGroupView& view) {
        return view.chartType == "bar" && !is_blank(view.category_axis_title);
    });
    // A hidden secondary axis shows no labels: it takes no room.
    const auto shown = [](const ChartAxis* axis) { return axis != nullptr && !axis->hidden; };
    if (bar_title || shown(secondary_value_axis(chart, axes, true))) margins.top_allowance = 18;
    if (shown(secondary_value_axis(chart, axes, false))) margins.secondary_room = 38;
    margins.top_allowance = std::max(margins.top_allowance, far_top);
    margins.secondary_room = std::max(margins.secondary_room, far_right);
    return margins;
}

// What the legend takes from each side of the plot area.
struct LegendRoom {
    double left = 0, right = 0, top = 0, bottom = 0;
    bool on_right = false;
};

// Zero on every side when there is no box, the legend is an overlay, or it has no entries. Top and
// bottom legends take their height plus 12; a left legend takes one font size plus the distance
// from the chart's left edge to the box's right edge; right and top-right legends take the mirror
// of that and set on_right.
LegendRoom legend_room(const LegendPlacement& placement, const ChartRect& rect, double font_size) {
    LegendRoom room;
    if (!placement.box || !placement.takes_room || !placement.box->has_entries()) return room;
    const LegendBox& box = *placement.box;
    switch (box.side) {
        case LegendSide::Top:
            room.top = box.height + 12;
            break;
        case LegendSide::Bottom:
            room.bottom = box.height + 12;
            break;
        case LegendSide::Left:
            room.left = font_size + (box.x + box.width - rect.x);
            break;
        default:
            room.right = font_size + (rect.x + rect.width - box.x);
            room.on_right = true;
            break;
    }
    return room;
}

}  // namespace

// A two-colour fill takes the one colour given when only one is, the first when either fails to
// parse, and otherwise the per-channel midpoint truncated: #000000 and #FFFFFF give #7F7F7F. Both
// missing, unreadable or empty stops, NotGiven and Other all fall through to white.
std::optional<std::string> background_color(const ChartBackground& background) {
    using Kind = ChartBackground::Kind;
    switch (background.kind) {
        case Kind::NoFill:
            return std::nullopt;
        case Kind::Solid:
            return std::string(background.color);
        case Kind::TwoColor: {
            if (!background.first && !background.last) break;
            if (!background.last) return std::string(*background.first);
            if (!background.first) return std::string(*background.last);
            const auto a = parse_hex_rgb(*background.first);
            const auto b = parse_hex_rgb(*background.last);
            if (!a || !b) return std::string(*background.first);
            return hex_color(static_cast<std::uint8_t>((a->r + b->r) / 2),
                             static_cast<std::uint8_t>((a->g + b->g) / 2),
                             static_cast<std::uint8_t>((a->b + b->b) / 2));
        }
        case Kind::Stops: {
            const std::vector<std::string> texts(background.stops.begin(), background.stops.end());
            const auto stops = hex_color_list(texts);
            // No stops mix to nothing: white, as for stops that do not read.
            if (!stops || stops->empty()) break;
            return mixed_stops(*stops);
        }
        case Kind::NotGiven:
        case Kind::Other:
            break;
    }
    return "#FFFFFF";
}

void draw_chart(const ChartGeometryInput& chart, const ChartRect& given, ChartPrimitiveSink& sink) {
    // Clamping first keeps every later sum of coordinates finite.
    const ChartRect rect = clamped(given);
    const ChartTextStyle base_style =
        resolve_chart_text_style(merged_text_properties(nullptr, chart.text), 400, 10);
    const ChartTextProperties* legend_text =
        chart.legend != nullptr && chart.legend->text ? &*chart.legend->text : nullptr;
    const ChartTextStyle legend_style = element_text_style(legend_text, chart.text);

    // The background is emitted only for a fill colour and a rectangle of positive size while the
    // sink still has budget.
    if (const auto color = background_color(chart.background);
        color && rect.width > 0 && rect.height > 0 && !sink.exhausted()) {
        sink.emit({ChartPrimitive::Rect{*color, rect.x, rect.y, rect.width, rect.height}});
    }

    // Without a title the plot still starts EDGE_PADDING below the chart's top.
    double title_band = EDGE_PADDING;
    if (!is_blank(chart.title)) {
        ChartTextStyle style =
            resolve_chart_text_style(merged_text_properties(chart.titleText, chart.text), 600, 13);
        // Caps the title so its band stays within half the chart height unless the 1 px floor
        // applies: at height 100 the cap is (50 - 9.5 - 12) / 1.22 ≈ 23.4 px, and the band becomes
        // 23.4 * 1.22 + 21.5 = 50.
        style.sizePx =
            std::min(style.sizePx, std::max((rect.height * 0.5 - EDGE_PADDING - 12) / 1.22, 1.0));
        emit_text(sink, *chart.title, style, true, rect.x + EDGE_PADDING,
                  rect.y + EDGE_PADDING + style.sizePx * 0.95,
                  std::max(rect.width - 2 * EDGE_PADDING, 0.0));
        title_band = style.sizePx * 1.22 + EDGE_PADDING + 12;
    }
    const double title_bottom = rect.y + title_band;

    const AxisLookup axes(chart.axisList);
    // The budget passes through build_plot_group_views before its index is handed to
    // legend_entries, so the views must be built first.
    SeriesBudget budget;
    PlotGroupViews plot_groups = build_plot_group_views(chart, axes, base_style, budget);
    std::vector<PlotGroupView>& views = plot_groups.views;
    const bool frames_only = std::ranges::all_of(
        views, [](const PlotGroupView& view) { return lays_out_in_frame(view.chartType); });
    const std::vector<LegendEntry> entries = legend_entries(chart, budget.index);

    // The plot inside the room the axis labels of the views' scales take.
    LegendPlacement legend;
    LegendRoom room;
    double top = 0, available = 0;
    PlotRect plot;
    // Margins, legend and plot are placed together because the legend's height limit depends on
    // the margins' minimum plot height and the plot depends on the legend's room. The lambda
    // writes legend, room, top, available and plot, which the code after it reads.
    const auto place_plot = [&] {
        const Margins margins = chart_margins(chart, axes, views, rect.width);
        const AxisMargins& m = margins.axis;
        const double min_plot_height =
            frames_only ? 33.5 : MIN_PLOT_SIZE + margins.top_allowance + m.top + m.bottom;
        legend = lay_out_legend(chart, entries, legend_style, rect, title_band, min_plot_height);
        room = legend_room(legend, rect, legend_style.sizePx);
        top = title_bottom + room.top;
        available = std::max(rect.width - room.left - room.right, 0.0);
        plot = PlotRect{};
        plot.label_margin = m.left;
        // A manual layout places the plot by fractions of the chart rectangle, at least
        // MIN_PLOT_SIZE each way, ignoring axis margins and legend room.
        if (chart.plotAreaLayout) {
            const ChartFractionRect& f = *chart.plotAreaLayout;
            plot.x = rect.x + f.x * rect.width;
            plot.y = rect.y + f.y * rect.height;
            plot.width = std::max(f.width * rect.width, MIN_PLOT_SIZE);
            plot.height = std::max(f.height * rect.height, MIN_PLOT_SIZE);
        } else {
            // A right-hand legend's room already includes its gap, so only the labels' overhang is
            // kept; otherwise the right label margin plus padding.
            const double right_padding = room.on_right ? m.overhang : m.right + EDGE_PADDING;
            plot.x = rect.x + room.left + m.left;
            // The top is held no lower than the chart's bottom edge, and width and height never
            // fall below MIN_PLOT_SIZE, so a crowded chart gets a small plot rather than a
            // negative one.
            plot.y = std::min(top + margins.top_allowance + m.top, rect.y + rect.height);
            plot.width = std::max(available - m.left - right_padding - margins.secondary_room,
                                  MIN_PLOT_SIZE);
            plot.height =
                std::max(rect.y + rect.height - room.bottom - m.bottom - plot.y, MIN_PLOT_SIZE);
        }
    };
    place_plot();
    // Scales spaced out for a short axis label differently: room again.
    if (fit_value_units(views, plot.width, plot.height)) place_plot();
    double bottom_limit = rect.y + rect.height;
    // legend.box is present whenever room.bottom is non-zero, since legend_room returns zero room
    // without a box; the frame then ends above the bottom legend and its gaps.
    if (room.bottom > 0) bottom_limit -= EDGE_PADDING + legend.box->height + 12;
    if (room.top > 0) bottom_limit -= EDGE_PADDING;
    // The frame's left edge moves past a left legend, capped at the chart width, and its height is
    // never negative.
    const ChartRect frame{rect.x + std::min(room.left, rect.width), top, available,
                          std::max(bottom_limit - top, 0.0)};

    // Plot groups draw in view order and stop once the sink's budget runs out.
    for (const PlotGroupView& view : views) {
        if (sink.exhausted()) break;
        draw_plot_area(sink, view, plot, frame);
    }
    if (legend.box) draw_legend(sink, *legend.box, legend_style);
}

}  // namespace ooxml_drawingml::chart
