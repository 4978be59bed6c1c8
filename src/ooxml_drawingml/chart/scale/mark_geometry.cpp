/*
 * Turns chart records into mark geometry in page pixels. It places bars within a category and
 * piles stacked values into a positive and a negative stack. It picks a point's marker symbol and
 * size, preferring the point's own marker over the series'. It builds polygon and sector outlines
 * as move, line and close commands, and reads a series line's width. The functions keep no state
 * and may be called in any order.
 */
#include "ooxml_drawingml/chart/scale/mark_geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/core/units.hpp"

namespace ooxml_drawingml::chart {

namespace {

// Automatic and unknown symbols cycle through this list by series index: series 9 takes entry 9 %
// 8 = 1, Square.
constexpr std::array<MarkerSymbol, 8> AUTOMATIC_MARKERS = {
    MarkerSymbol::Diamond, MarkerSymbol::Square, MarkerSymbol::Triangle, MarkerSymbol::X,
    MarkerSymbol::Star,    MarkerSymbol::Dot,    MarkerSymbol::Plus,     MarkerSymbol::Dash};

// parse_marker_symbol matches these names exactly, case included; any name not listed becomes
// NoMarker.
constexpr std::array<std::pair<std::string_view, MarkerSymbol>, 11> MARKER_NAMES = {{
    {"auto", MarkerSymbol::Auto},
    {"none", MarkerSymbol::None},
    {"circle", MarkerSymbol::Circle},
    {"dash", MarkerSymbol::Dash},
    {"diamond", MarkerSymbol::Diamond},
    {"dot", MarkerSymbol::Dot},
    {"plus", MarkerSymbol::Plus},
    {"square", MarkerSymbol::Square},
    {"star", MarkerSymbol::Star},
    {"triangle", MarkerSymbol::Triangle},
    {"x", MarkerSymbol::X},
}};

// Sets how finely arcs are cut: a quarter turn gets 12 segments.
constexpr double SEGMENTS_PER_TURN = 48;
// A sector spans at most a turn; a wider sweep is not cut finer than this.
constexpr double MAX_SECTOR_SEGMENTS = 100 * SEGMENTS_PER_TURN;

// The marker that decides a point's look: its own when it has one, else
// the series'.
const ChartMarker* applying_marker(const SeriesPointIndex& series, std::uint64_t index) {
    // A point entry without a marker of its own does not hide the series' marker.
    if (const ChartPoint* point = series.point_at(index); point && point->marker) {
        return &*point->marker;
    }
    const auto& marker = series.series().marker;
    return marker ? &*marker : nullptr;
}

ChartPathCommand move_to(double x, double y) { return {ChartPathCommand::Move{x, y}}; }
ChartPathCommand line_to(double x, double y) { return {ChartPathCommand::Line{x, y}}; }

}  // namespace

// Gap width and overlap are percentages of the bar width. Gap defaults to 150 and is held to
// 0..500; overlap defaults to 0, or 100 when stacked, and is held to -100..100. Any grouping but
// Clustered draws one bar per category. Worked example: 3 clustered series, 4 categories and 400
// px give category 100, occupied 3, bar 100 / 4.5 = 22.2, lead (100 - 66.7) / 2 = 16.7 and step
// 22.2.
BarSlots bar_slot_widths(const PlotView& plot, std::uint64_t categories, double axis_length) {
    const bool stacked = plot_grouping(plot) != Grouping::Clustered;
    const double series = plot.series ? static_cast<double>(plot.series->size()) : 0;
    const double bars = stacked ? 1 : std::max(1.0, series);
    double gap = 150;
    double overlap = stacked ? 100 : 0;
    if (plot.group) {
        if (plot.group->gapWidth && std::isfinite(*plot.group->gapWidth)) {
            gap = *plot.group->gapWidth;
        }
        if (plot.group->overlap && std::isfinite(*plot.group->overlap)) {
            overlap = *plot.group->overlap;
        }
    }
    const double g = gap > 500 ? 5 : std::max(gap, 0.0) / 100;
    const double o = overlap > 100 ? 1 : std::max(overlap, -100.0) / 100;
    BarSlots slots;
    slots.category_width = axis_length / static_cast<double>(categories);
    // Measures the group's span in bar widths, less the overlaps: 3 bars at overlap 50 span 3 - 2
    // * 0.5 = 2.
    const double occupied = bars - (bars - 1) * o;
    // The bar stays between 0.5 px and the axis length, and the gap takes the rest of the
    // category.
    slots.bar_width = std::min(std::max(axis_length, 0.5),
                               std::max(0.5, slots.category_width / std::max(g + occupied, 0.1)));
    // Half the free room goes before the group so it is centred. The lead is never negative, even
    // when the 0.5 px floor makes the bars wider than the category.
    slots.lead = std::max(0.0, slots.category_width - occupied * slots.bar_width) / 2;
    slots.step = slots.bar_width * (1 - o);
    return slots;
}

void stacked_category_values(const PlotView& plot, std::uint64_t index,
                             std::vector<std::pair<double, double>>& out) {
    out.clear();
    if (!plot.series) return;
    const Grouping grouping = plot_grouping(plot);
    double total = 0;
    // Percent stacking divides by the sum of magnitudes, so values 3, -2, 5 become 0.3, -0.2, 0.5.
    if (grouping == Grouping::PercentStacked) {
        for (const SeriesPointIndex& s : *plot.series) total += std::abs(s.value_at(index));
    }
    double positive = 0, negative = 0;
    for (const SeriesPointIndex& s : *plot.series) {
        double v = s.value_at(index);
        if (grouping == Grouping::Clustered) {
            out.emplace_back(0, v);
            continue;
        }
        if (grouping == Grouping::PercentStacked) v = total > 0 ? v / total : 0;
        // Negative values pile down from 0 and all others pile up: 3, -2, 5 give (0, 3), (0, -2),
        // (3, 8).
        double& sum = v < 0 ? negative : positive;
        out.emplace_back(sum, sum + v);
        sum += v;
    }
}

MarkerSymbol parse_marker_symbol(std::string_view name) {
    for (const auto& [text, symbol] : MARKER_NAMES) {
        if (text == name) return symbol;
    }
    return MarkerSymbol::NoMarker;
}

MarkerSymbol marker_symbol_for(const SeriesPointIndex& series, std::uint64_t index,
                               std::uint64_t series_index) {
    const ChartMarker* marker = applying_marker(series, index);
    // A missing marker or a marker without a symbol counts as automatic.
    const MarkerSymbol given = marker && marker->symbol ? parse_marker_symbol(*marker->symbol)
                                                        : MarkerSymbol::Auto;
    if (given == MarkerSymbol::None) return MarkerSymbol::NoMarker;
    if (given == MarkerSymbol::Auto || given == MarkerSymbol::NoMarker) {
        return AUTOMATIC_MARKERS[series_index % AUTOMATIC_MARKERS.size()];
    }
    return given;
}

double marker_size_px(const SeriesPointIndex& series, std::uint64_t index) {
    const ChartMarker* marker = applying_marker(series, index);
    const double points = marker && marker->size ? *marker->size : 7;
    // Points become pixels at 4/3: the default 7 points gives 9.33 px, and 100 points is held to
    // 72 and gives 96 px.
    return std::clamp(points, 2.0, 72.0) * 4 / 3;
}

ChartPath regular_polygon_path(int vertices, double cx, double cy, double radius, double start) {
    ChartPath path;
    // Zero or negative vertex counts give an empty path, not a lone Close.
    if (vertices <= 0) return path;
    path.reserve(static_cast<std::size_t>(vertices) + 1);
    for (int k = 0; k < vertices; ++k) {
        // With y growing downwards, rising angles turn clockwise: 4 vertices from angle 0 land
        // right of, below, left of and above the centre.
        const double angle = start + k * 2 * std::numbers::pi / vertices;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        path.push_back(k == 0 ? move_to(x, y) : line_to(x, y));
    }
    path.push_back({ChartPathCommand::Close{}});
    return path;
}

ChartPath plus_marker_polygon(double cx, double cy, double radius, double angle) {
    // The unit outline of a plus, with arms 0.6 wide reaching to ±1, walked clockwise on the page
    // from the top arm's left corner.
    static constexpr std::array<std::pair<double, double>, 12> UNIT = {{{-0.3, -1},
                                                                        {0.3, -1},
                                                                        {0.3, -0.3},
                                                                        {1, -0.3},
                                                                        {1, 0.3},
                                                                        {0.3, 0.3},
                                                                        {0.3, 1},
                                                                        {-0.3, 1},
                                                                        {-0.3, 0.3},
                                                                        {-1, 0.3},
                                                                        {-1, -0.3},
                                                                        {-0.3, -0.3}}};
    const double cos_a = std::cos(angle), sin_a = std::sin(angle);
    ChartPath path;
    path.reserve(UNIT.size() + 1);
    for (const auto& [ux, uy] : UNIT) {
        // Each unit point is rotated by the angle, scaled by the radius and moved to the centre.
        const double x = cx + (ux * cos_a - uy * sin_a) * radius;
        const double y = cy + (ux * sin_a + uy * cos_a) * radius;
        path.push_back(path.empty() ? move_to(x, y) : line_to(x, y));
    }
    path.push_back({ChartPathCommand::Close{}});
    return path;
}

ChartPath sector_path(double cx, double cy, double outer, double inner, double start,
                      double end) {
    const double sweep = end - start;
    // Uses one segment per 1/48 turn, rounded up. A zero, tiny or non-finite sweep gets 2
    // segments, so each arc still has a middle point.
    double segments = std::ceil(std::abs(sweep) / (2 * std::numbers::pi) * SEGMENTS_PER_TURN);
    segments = std::isfinite(segments) ? std::clamp(segments, 2.0, MAX_SECTOR_SEGMENTS) : 2;
    const int n = static_cast<int>(segments);
    const auto at = [&](double radius, int k) {
        // A negative sweep walks the arc the other way, and the last point falls exactly on the
        // end angle.
        const double angle = start + k * sweep / n;
        return std::pair{cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
    };
    ChartPath path;
    path.reserve(2 * static_cast<std::size_t>(n) + 4);
    if (inner <= 0) {
        // A pie slice starts at the centre and closes back to it, so both straight edges are
        // drawn.
        path.push_back(move_to(cx, cy));
        for (int k = 0; k <= n; ++k) {
            const auto [x, y] = at(outer, k);
            path.push_back(line_to(x, y));
        }
    } else {
        for (int k = 0; k <= n; ++k) {
            const auto [x, y] = at(outer, k);
            path.push_back(k == 0 ? move_to(x, y) : line_to(x, y));
        }
        // The inner arc is walked backwards, so the outline goes out along one arc and returns
        // along the other without crossing itself.
        for (int k = n; k >= 0; --k) {
            const auto [x, y] = at(inner, k);
            path.push_back(line_to(x, y));
        }
    }
    path.push_back({ChartPathCommand::Close{}});
    return path;
}

SeriesLine series_line_width(const ChartSeries& series) {
    SeriesLine line;
    if (!series.line) return line;
    // Hiding the line does not stop a width from being read.
    if (series.line->none) line.drawn = false;
    if (series.line->widthEmu && std::isfinite(*series.line->widthEmu)) {
        // The EMU width is converted to pixels and held between 1 and 16 px.
        line.width = std::clamp(*series.line->widthEmu / platform::EMU_PER_PIXEL, 1.0, 16.0);
    }
    return line;
}

}  // namespace ooxml_drawingml::chart
