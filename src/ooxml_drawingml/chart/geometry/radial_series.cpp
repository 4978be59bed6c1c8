#include "ooxml_drawingml/chart/geometry/radial_series.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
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
// every label gets a box as wide as their text, reaching away from the
// centre, and the radar moves and shrinks until they all lie inside the
// frame. It shrinks to half its radius at most, so that its series can
// still be told apart; labels that need more room are shown every n-th
// from the first, as category axes thin theirs, or not at all.
constexpr double LABEL_GAP = 1;
// The steps from the largest radius whose labels lie inside the frame
// down to half the usual one, tried when labels pushed below their
// neighbours leave it.
constexpr int RADIUS_STEPS = 8;

struct SpokeLabel {
    std::size_t category = 0;
    double x = 0, baseline = 0, width = 0;
};

struct RadarLayout {
    Point centre;
    double radius = 0;
    bool fitted = false;  // the labels have boxes of their own
    // With boxes of their own: the labels shown, by category.
    std::vector<SpokeLabel> labels;
};

struct LabelBox {
    double left, top, right, bottom;
    bool overlaps(const LabelBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

bool any_overlap(const std::vector<LabelBox>& boxes) {
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            if (boxes[a].overlaps(boxes[b])) return true;
        }
    }
    return false;
}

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

// What rounding leaves of a box placed on the frame's edge.
constexpr double EDGE_TOLERANCE = 1e-6;

// Labels round a radar in its frame.
class SpokeLabelFit {
  public:
    SpokeLabelFit(const PlotGroupView& view, const ChartRect& frame, Point centre,
                  const std::vector<Point>& directions, double radius)
        : frame_(frame),
          centre_(centre),
          directions_(directions),
          radius_(radius),
          size_(view.base_style.sizePx),
          // The spoke ends at the full radius, or at the centre on a reversed axis.
          reach_(1.1 * value_fraction(view.range, view.range.max)),
          right_(frame.x + frame.width),
          bottom_(frame.y + frame.height) {
        for (std::size_t k = 0; k < directions.size(); ++k) {
            widths_.push_back(
                simple_text_width(view.labels.label(k), size_, view.base_style.spacingPx));
        }
    }

    // The labels in their usual 32 px boxes lie inside the frame and clear
    // of each other.
    bool usual_boxes_fit() const {
        std::vector<LabelBox> boxes;
        for (std::size_t k = 0; k < widths_.size(); ++k) {
            const double x = centre_.x + directions_[k].x * reach_ * radius_ - 16;
            const double baseline = centre_.y + directions_[k].y * reach_ * radius_;
            if (!(widths_[k] <= 32 && x >= frame_.x && x + 32 <= right_ &&
                  baseline - size_ >= frame_.y && baseline + 0.25 * size_ <= bottom_)) {
                return false;
            }
            if (widths_[k] > 0) {
                boxes.push_back({x, baseline - size_, x + widths_[k], baseline + 0.25 * size_});
            }
        }
        return !any_overlap(boxes);
    }

    // The labels of every `stride`-th category from the first, in boxes as
    // wide as their text, on the largest radius from the usual one down to
    // its half that keeps them inside the frame and apart; none when no
    // such radius does.
    std::optional<RadarLayout> with_stride(std::size_t stride) const {
        std::vector<std::size_t> shown;
        for (std::size_t k = 0; k < widths_.size(); k += stride) {
            if (widths_[k] > 0) shown.push_back(k);
        }
        double fitted = radius_;
        if (!open(fitted, shown)) {
            double low = 0, high = radius_;
            for (int step = 0; step < 40; ++step) {
                const double middle = (low + high) / 2;
                (open(middle, shown) ? low : high) = middle;
            }
            fitted = low;
        }
        const double least = radius_ / 2;
        if (fitted < least) return std::nullopt;
        for (int step = 0; step <= RADIUS_STEPS; ++step) {
            const double r = fitted - (fitted - least) * step / RADIUS_STEPS;
            if (step > 0 && !open(r, shown)) continue;
            RadarLayout layout = placed(r, shown);
            if (holds(layout)) return layout;
        }
        return std::nullopt;
    }

  private:
    // A label's box reaches out from its anchor: rightwards on the right,
    // leftwards on the left, centred at the top and bottom.
    std::pair<Band, Band> bands(double r, const std::vector<std::size_t>& shown) const {
        std::pair<Band, Band> out;
        auto& [across, up] = out;
        across.keep(-1, r, frame_.x, right_);  // the radar itself
        across.keep(1, r, frame_.x, right_);
        up.keep(-1, r, frame_.y, bottom_);
        up.keep(1, r, frame_.y, bottom_);
        for (const std::size_t k : shown) {
            const double dx = directions_[k].x, dy = directions_[k].y, w = widths_[k];
            const double lead = -w / 2 + dx * w / 2;
            across.keep(reach_ * dx, r, frame_.x - lead, right_ - lead - w);
            const double lift = 0.35 * size_ + 0.6 * dy * size_;
            up.keep(reach_ * dy, r, frame_.y - lift + size_, bottom_ - lift - 0.25 * size_);
        }
        return out;
    }

    bool open(double r, const std::vector<std::size_t>& shown) const {
        const auto [across, up] = bands(r, shown);
        return across.open() && up.open();
    }

    RadarLayout placed(double r, const std::vector<std::size_t>& shown) const {
        const auto [across, up] = bands(r, shown);
        // As near the usual centre as the labels let it be; where no centre
        // holds them, the usual one.
        const auto settle = [](double at, const Band& band) {
            return band.open() ? std::clamp(at, band.low, band.high) : at;
        };
        RadarLayout layout{{settle(centre_.x, across), settle(centre_.y, up)}, r, true, {}};
        for (const std::size_t k : shown) {
            const double dx = directions_[k].x, dy = directions_[k].y, w = widths_[k];
            const double left = layout.centre.x + dx * reach_ * r - w / 2 + dx * w / 2;
            layout.labels.push_back(
                {k, std::max(std::min(left, right_ - w), frame_.x),
                 layout.centre.y + dy * reach_ * r + 0.35 * size_ + 0.6 * dy * size_, w});
        }
        // Labels crowded side by side on a small radar: each that would
        // cover one above it moves down below it.
        std::vector<SpokeLabel*> order;
        for (SpokeLabel& label : layout.labels) order.push_back(&label);
        std::ranges::stable_sort(order, {}, &SpokeLabel::baseline);
        for (std::size_t a = 0; a < order.size(); ++a) {
            SpokeLabel& lower = *order[a];
            for (std::size_t b = 0; b < a; ++b) {
                const SpokeLabel& upper = *order[b];
                const bool beside =
                    upper.x + upper.width <= lower.x || lower.x + lower.width <= upper.x;
                if (!beside && lower.baseline - size_ < upper.baseline + 0.25 * size_) {
                    lower.baseline = upper.baseline + 1.25 * size_ + LABEL_GAP;
                }
            }
            // Pushed out of the frame: this radius cannot hold them.
            if (lower.baseline + 0.25 * size_ > bottom_ + EDGE_TOLERANCE) break;
        }
        return layout;
    }

    // Every label inside the frame and clear of the others.
    bool holds(const RadarLayout& layout) const {
        std::vector<LabelBox> boxes;
        for (const SpokeLabel& label : layout.labels) {
            const LabelBox box{label.x, label.baseline - size_, label.x + label.width,
                               label.baseline + 0.25 * size_};
            if (box.left < frame_.x - EDGE_TOLERANCE || box.right > right_ + EDGE_TOLERANCE ||
                box.top < frame_.y - EDGE_TOLERANCE || box.bottom > bottom_ + EDGE_TOLERANCE) {
                return false;
            }
            boxes.push_back(box);
        }
        return !any_overlap(boxes);
    }

    const ChartRect& frame_;
    Point centre_;
    const std::vector<Point>& directions_;
    double radius_, size_, reach_, right_, bottom_;
    std::vector<double> widths_;
};

RadarLayout lay_out_radar(const PlotGroupView& view, const ChartRect& frame, Point centre,
                          const std::vector<Point>& directions, double radius) {
    const SpokeLabelFit fit(view, frame, centre, directions, radius);
    if (fit.usual_boxes_fit()) return {centre, radius, false, {}};
    for (std::size_t stride = 1; stride <= std::max<std::size_t>(directions.size(), 1); ++stride) {
        if (auto layout = fit.with_stride(stride)) return std::move(*layout);
    }
    // No label fits: the radar as it stands without them.
    return {centre, radius, true, {}};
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
    auto shown = layout.labels.begin();
    for (std::uint64_t k = 0; k < n; ++k) {
        if (sink.exhausted()) return;
        const Point end = at(k, range.max);
        emit_line(sink, AXIS_COLOR, cx, cy, end.x, end.y, 0.5);
        if (layout.fitted) {
            if (shown != layout.labels.end() && shown->category == k) {
                emit_text(sink, view.labels.label(k), view.base_style, false, shown->x,
                          shown->baseline, shown->width);
                ++shown;
            }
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
