#include "ooxml_drawingml/chart/geometry/radial_series.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ooxml_drawingml/chart/geometry/category_series.hpp"
#include "ooxml_drawingml/chart/geometry/chart_text.hpp"
#include "ooxml_drawingml/chart/geometry/data_labels.hpp"
#include "ooxml_drawingml/chart/geometry/plot_area.hpp"

namespace ooxml_drawingml::chart {

namespace {

constexpr std::uint64_t MAX_RADAR_CATEGORIES = 8192;

double finite_or(const std::optional<double>& value, double fallback) {
    return value && std::isfinite(*value) ? *value : fallback;
}

double pie_label_factor(const ChartDataLabels* settings) {
    const std::string_view position =
        settings != nullptr && settings->position ? std::string_view(*settings->position) : "";
    if (position == "outEnd") return 1.15;
    if (position == "inEnd") return 0.8;
    if (position == "ctr") return 0.5;
    return 0.62;
}

// A slice's explosion, in percent of the radius: 0 to 400.
double explosion_of(const ChartPoint* point) {
    return std::clamp(finite_or(point ? point->explosion : std::nullopt, 0), 0.0, 400.0);
}

// The largest explosion of the slices drawn: the first `most_slices`
// positive values among the first n.
double largest_explosion(const SeriesPointIndex& s, std::uint64_t n, std::uint64_t most_slices) {
    const auto& points = s.series().points;
    if (!points || std::ranges::none_of(
                       *points, [](const ChartPoint& point) { return explosion_of(&point) > 0; })) {
        return 0;
    }
    double largest = 0;
    std::uint64_t slices = 0;
    for (std::uint64_t k = 0; k < n && slices < most_slices; ++k) {
        const auto v = s.finite_value(k);
        if (!v || !(*v > 0)) continue;
        ++slices;
        largest = std::max(largest, explosion_of(s.point_at(k)));
    }
    return largest;
}

struct Point {
    double x, y;
};

// The edges of a ring through the points: closed from three points on, an
// open chain below. Stops when the budget is spent.
void emit_ring(ChartPrimitiveSink& sink, const std::vector<Point>& points, std::string_view color,
               double width) {
    const std::size_t n = points.size();
    const std::size_t edges = n >= 3 ? n : (n == 0 ? 0 : n - 1);
    for (std::size_t e = 0; e < edges && !sink.exhausted(); ++e) {
        const Point& a = points[e];
        const Point& b = points[(e + 1) % n];
        emit_line(sink, color, a.x, a.y, b.x, b.y, width);
    }
}

// Where a radar's category labels stand: beyond their spokes' ends, a
// tenth of the radius out. Labels that fit a 32 px box from 16 px left of
// there, inside the frame and clear of each other, keep it; otherwise
// every label gets a box as wide as its text, reaching away from the
// centre, and the radar moves and shrinks until they all lie inside the
// frame.
constexpr double LABEL_GAP = 1;

struct SpokeLabel {
    double x = 0, baseline = 0, width = 0;
};

struct RadarLayout {
    Point centre;
    double radius = 0;
    bool fitted = false;  // the labels have boxes of their own
    std::vector<SpokeLabel> labels;
};

struct LabelBox {
    double left, top, right, bottom;
    bool overlaps(const LabelBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// The centres, along one direction, that keep every constraint
// `centre + slope * radius` within [low, high].
struct Band {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    void keep(double slope, double radius, double at_least, double at_most) {
        low = std::max(low, at_least - slope * radius);
        high = std::min(high, at_most - slope * radius);
    }
    bool open() const { return low <= high; }
};

RadarLayout lay_out_radar(const PlotGroupView& view, const ChartRect& frame, Point centre,
                          const std::vector<Point>& directions, double radius) {
    const std::size_t n = directions.size();
    const ChartTextStyle& style = view.base_style;
    const double s = style.sizePx;
    // The spoke ends at the full radius, or at the centre on a reversed axis.
    const double reach = 1.1 * value_fraction(view.range, view.range.max);
    std::vector<double> widths(n);
    for (std::size_t k = 0; k < n; ++k) {
        widths[k] = simple_text_width(view.labels.label(k), s, style.spacingPx);
    }
    const double right = frame.x + frame.width, bottom = frame.y + frame.height;
    RadarLayout layout{centre, radius, false, {}};
    std::vector<LabelBox> boxes;
    bool fits = true;
    for (std::size_t k = 0; k < n && fits; ++k) {
        const double x = centre.x + directions[k].x * reach * radius - 16;
        const double baseline = centre.y + directions[k].y * reach * radius;
        fits = widths[k] <= 32 && x >= frame.x && x + 32 <= right && baseline - s >= frame.y &&
               baseline + 0.25 * s <= bottom;
        if (widths[k] > 0) boxes.push_back({x, baseline - s, x + widths[k], baseline + 0.25 * s});
    }
    for (std::size_t a = 0; a < boxes.size() && fits; ++a) {
        for (std::size_t b = a + 1; b < boxes.size() && fits; ++b) {
            fits = !boxes[a].overlaps(boxes[b]);
        }
    }
    if (fits) return layout;

    // A label's box reaches out from its anchor: rightwards on the right,
    // leftwards on the left, centred at the top and bottom.
    const auto bands = [&](double r) {
        std::pair<Band, Band> out;
        auto& [across, up] = out;
        across.keep(-1, r, frame.x, right);  // the radar itself
        across.keep(1, r, frame.x, right);
        up.keep(-1, r, frame.y, bottom);
        up.keep(1, r, frame.y, bottom);
        for (std::size_t k = 0; k < n; ++k) {
            const double dx = directions[k].x, dy = directions[k].y, w = widths[k];
            if (w <= 0) continue;
            const double lead = -w / 2 + dx * w / 2;
            across.keep(reach * dx, r, frame.x - lead, right - lead - w);
            const double lift = 0.35 * s + 0.6 * dy * s;
            up.keep(reach * dy, r, frame.y - lift + s, bottom - lift - 0.25 * s);
        }
        return out;
    };
    const auto open = [&](double r) {
        const auto [across, up] = bands(r);
        return across.open() && up.open();
    };
    double fitted = radius;
    if (!open(radius)) {
        double low = 0, high = radius;
        for (int step = 0; step < 40; ++step) {
            const double middle = (low + high) / 2;
            (open(middle) ? low : high) = middle;
        }
        fitted = std::max(low, 0.25 * radius);
    }
    const auto [across, up] = bands(fitted);
    // As near the usual centre as the labels let it be; where no centre
    // holds them (labels wider than the frame), the usual one.
    const auto settle = [](double at, const Band& band) {
        return band.open() ? std::clamp(at, band.low, band.high) : at;
    };
    layout = {{settle(centre.x, across), settle(centre.y, up)}, fitted, true, {}};
    for (std::size_t k = 0; k < n; ++k) {
        const double dx = directions[k].x, dy = directions[k].y, w = widths[k];
        const double left = layout.centre.x + dx * reach * fitted - w / 2 + dx * w / 2;
        layout.labels.push_back({std::max(std::min(left, right - w), frame.x),
                                 layout.centre.y + dy * reach * fitted + 0.35 * s + 0.6 * dy * s,
                                 w});
    }
    // Labels crowded side by side on a small radar: each that would cover
    // one above it moves down below it.
    std::vector<std::size_t> order(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = k;
    std::ranges::stable_sort(order, {}, [&](std::size_t k) { return layout.labels[k].baseline; });
    for (std::size_t a = 0; a < n; ++a) {
        SpokeLabel& lower = layout.labels[order[a]];
        if (lower.width <= 0) continue;
        for (std::size_t b = 0; b < a; ++b) {
            const SpokeLabel& upper = layout.labels[order[b]];
            const bool beside = upper.width <= 0 || upper.x + upper.width <= lower.x ||
                                lower.x + lower.width <= upper.x;
            if (!beside && lower.baseline - s < upper.baseline + 0.25 * s) {
                lower.baseline = upper.baseline + 1.25 * s + LABEL_GAP;
            }
        }
    }
    return layout;
}

}  // namespace

void draw_pie(ChartPrimitiveSink& sink, const PlotGroupView& view, const ChartRect& frame,
              bool doughnut) {
    const std::vector<SeriesPointIndex>& series = view.series_list();
    if (series.empty() || sink.exhausted()) return;
    const SeriesPointIndex& s = series.front();
    const auto& points = s.series().points;
    const std::uint64_t n = std::min<std::uint64_t>(
        std::max<std::uint64_t>(points ? points->size() : 0, s.values().size()),
        CHART_VALUE_BUDGET);
    // Every slice costs a unit, so no more values are summed than could be drawn.
    const std::uint64_t most_slices = sink.remaining();
    double total = 0;
    std::uint64_t summed = 0;
    for (std::uint64_t k = 0; k < n && summed < most_slices; ++k) {
        const auto v = s.finite_value(k);
        if (v && *v > 0) {
            total += *v;
            ++summed;
        }
    }
    if (!(total > 0)) return;
    const double m = std::min(frame.width, frame.height);
    const double full_radius = std::max({0.45 * m, std::min(0.5 * m, 10.0), 0.0});
    // The pie shrinks so that its most exploded slice, moved out by that
    // share of the radius, still ends within the full radius: in the frame.
    const double radius =
        std::max(full_radius / (1 + largest_explosion(s, n, most_slices) / 100), 0.1 * full_radius);
    const double cx = frame.x + frame.width / 2, cy = frame.y + frame.height / 2;
    double inner = 0;
    if (doughnut) {
        const double hole =
            std::clamp(finite_or(view.group ? view.group->holeSize : std::nullopt, 50), 1.0, 90.0);
        inner = hole * radius / 100;
    }
    double start =
        std::fmod(finite_or(view.group ? view.group->firstSliceAngle : std::nullopt, 0), 360.0);
    if (start < 0) start += 360;
    double angle = start * std::numbers::pi / 180 - std::numbers::pi / 2;
    std::uint64_t k = 0;
    for (std::uint64_t slice = 0; slice < most_slices; ++slice) {
        std::optional<double> v;
        while (k < n && !((v = s.finite_value(k)) && *v > 0)) ++k;
        if (k >= n) return;
        const double sweep = *v / total * 2 * std::numbers::pi;
        const double middle = angle + sweep / 2;
        const double explosion = explosion_of(s.point_at(k));
        const double scx = cx + std::cos(middle) * explosion * radius / 100;
        const double scy = cy + std::sin(middle) * explosion * radius / 100;
        if (!sink.exhausted()) {
            ChartPath sector = sector_path(scx, scy, radius, inner, angle, angle + sweep);
            emit_outlined_disc_path(sink, std::move(sector), series_color_for(s, k, k), scx, scy,
                                    radius);
        }
        if (view.has_labels) {
            const double factor = pie_label_factor(applying_label_settings(view, 0, k));
            const LabelPlace place{scx + std::cos(middle) * factor * radius,
                                   scy + std::sin(middle) * factor * radius, 48, false};
            draw_data_label(sink, view, 0, k, k, place, total);
        }
        angle += sweep;
        ++k;
    }
}

void draw_radar(ChartPrimitiveSink& sink, const PlotGroupView& view, const ChartRect& frame) {
    const std::uint64_t n = std::min(view.categories, MAX_RADAR_CATEGORIES);
    const std::vector<SeriesPointIndex>& series = view.series_list();
    if (n == 0 || series.empty()) return;
    const ValueScale& range = view.range;
    const double m = std::min(frame.width, frame.height);
    const bool reversed = view.category_axis != nullptr && view.category_axis->reversed;
    std::vector<Point> directions(static_cast<std::size_t>(n));
    for (std::uint64_t k = 0; k < n; ++k) {
        const double slot = static_cast<double>(reversed ? n - 1 - k : k);
        const double theta =
            slot * 2 * std::numbers::pi / static_cast<double>(n) - std::numbers::pi / 2;
        directions[k] = {std::cos(theta), std::sin(theta)};
    }
    const RadarLayout layout =
        lay_out_radar(view, frame, {frame.x + 0.38 * frame.width, frame.y + 0.5 * frame.height},
                      directions, std::max({0.34 * m, std::min(0.5 * m, 6.0), 0.0}));
    const double cx = layout.centre.x, cy = layout.centre.y;
    const double radius = layout.radius;
    const auto at = [&](std::uint64_t k, double value) {
        const double reach = value_fraction(range, value) * radius;
        return Point{cx + directions[k].x * reach, cy + directions[k].y * reach};
    };
    std::vector<Point> ring(static_cast<std::size_t>(n));

    const ChartAxis* axis = view.value_axis;
    const bool rings =
        !(axis != nullptr && axis->majorGridlineLine && axis->majorGridlineLine->none);
    if (rings) {
        for (const double tick :
             axis_tick_values(range, axis != nullptr ? axis->majorUnit : std::nullopt)) {
            if (sink.exhausted() || value_fraction(range, tick) <= 0) continue;
            for (std::uint64_t k = 0; k < n; ++k) ring[k] = at(k, tick);
            emit_ring(sink, ring, GRIDLINE_COLOR, 0.5);
        }
    }
    for (std::uint64_t k = 0; k < n; ++k) {
        if (sink.exhausted()) return;
        const Point end = at(k, range.max);
        emit_line(sink, AXIS_COLOR, cx, cy, end.x, end.y, 0.5);
        if (layout.fitted) {
            const SpokeLabel& label = layout.labels[k];
            emit_text(sink, view.labels.label(k), view.base_style, false, label.x, label.baseline,
                      label.width);
        } else {
            emit_text(sink, view.labels.label(k), view.base_style, false,
                      cx + (end.x - cx) * 1.1 - 16, cy + (end.y - cy) * 1.1, 32);
        }
    }
    const std::string_view style = view.group != nullptr && view.group->radarStyle
                                       ? std::string_view(*view.group->radarStyle)
                                       : "";
    const bool filled = style == "filled";
    const bool markers = !filled && style != "standard";
    const std::vector<double> totals =
        view.has_labels ? category_totals(view, n) : std::vector<double>{};
    const PlotRect frame_rect{frame.x, frame.y, frame.width, frame.height, 0};
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (sink.exhausted()) return;
        const SeriesPointIndex& s = series[i];
        const std::string color = series_color(view, i);
        for (std::uint64_t k = 0; k < n; ++k) ring[k] = at(k, s.value_at(k));
        if (filled) {
            ChartPath path;
            path.reserve(ring.size() + 1);
            for (std::size_t k = 0; k < ring.size(); ++k) {
                const auto [x, y] = ring[k];
                path.push_back(k == 0 ? ChartPathCommand{ChartPathCommand::Move{x, y}}
                                      : ChartPathCommand{ChartPathCommand::Line{x, y}});
            }
            path.push_back({ChartPathCommand::Close{}});
            emit_filled_path(sink, frame_rect, std::move(path), color);
        } else if (const SeriesLine line = series_line_width(s.series()); line.drawn) {
            emit_ring(sink, ring, color, line.width);
            if (sink.exhausted()) return;
        }
        for (std::uint64_t k = 0; k < n; ++k) {
            if (sink.exhausted()) return;
            if (markers) {
                draw_marker(sink, marker_symbol_for(s, k, i),
                            series_color_for(s, k, view.palette_index(i)), ring[k].x, ring[k].y,
                            marker_size_px(s, k));
            }
            if (view.has_labels) {
                draw_data_label(sink, view, i, k, view.palette_index(i),
                                {ring[k].x, ring[k].y - 4, 48, false}, totals[k]);
            }
        }
    }
}

}  // namespace ooxml_drawingml::chart
