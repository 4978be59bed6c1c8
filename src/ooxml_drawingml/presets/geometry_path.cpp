/*
 * Builds shape outlines as path commands in the unit square. Preset builders read adjust values
 * through read_adjust, size their frame with side_ratios, and draw with a PathBuilder whose scale
 * divides every emitted point, while arc_to turns an elliptical arc from the pen's current point
 * into cubic segments. polyline, closed_polygon and scaled_polygon build paths straight from point
 * lists.
 */
#include "ooxml_drawingml/presets/geometry_path.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ooxml_drawingml {

namespace {

constexpr double MAX_SIDE_RATIO = 1e12;
constexpr double QUARTER_TURN = std::numbers::pi / 2;
constexpr int MAX_ARC_SEGMENTS = 8;

// The ellipse's parametric angle closest to the polar angle `theta`.
double parametric_angle(double w_r, double h_r, double theta) {
    // A point at polar angle theta on an ellipse with radii w_r and h_r has parametric angle
    // atan2(w_r sin θ, h_r cos θ); on a circle the two agree.
    const double t = std::atan2(w_r * std::sin(theta), h_r * std::cos(theta));
    const double d = t - theta;
    const double turn = 2 * std::numbers::pi;
    // atan2 answers within one turn, so whole turns are added back to keep the result on theta's
    // turn: on a circle, theta 2π + 0.1 gives 2π + 0.1, not 0.1.
    return theta + d - turn * std::round(d / turn);
}

}  // namespace

CommandPoints path_command_points(const GeometryPathCommand& command) {
    struct Visitor {
        CommandPoints operator()(const PathMove& m) const { return {{{{m.x, m.y}}}, 1}; }
        CommandPoints operator()(const PathLine& l) const { return {{{{l.x, l.y}}}, 1}; }
        CommandPoints operator()(const PathQuad& q) const {
            return {{{{q.cpx, q.cpy}, {q.x, q.y}}}, 2};
        }
        CommandPoints operator()(const PathCubic& c) const {
            return {{{{c.cp1x, c.cp1y}, {c.cp2x, c.cp2y}, {c.x, c.y}}}, 3};
        }
        CommandPoints operator()(const PathClose&) const { return {}; }
    };
    return std::visit(Visitor{}, command);
}

std::optional<double> adjust_value(const AdjustValues& adjust, std::string_view key) {
    // The transparent comparator lets find take a string_view without building a string.
    const auto found = adjust.find(key);
    if (found == adjust.end()) return std::nullopt;
    return found->second;
}

double pin(double lo, double value, double hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

double present_or_default(std::optional<double> value, double fallback, double lo, double hi) {
    // NaN and infinities count as absent.
    const double chosen = value && std::isfinite(*value) ? *value : fallback;
    return pin(lo, chosen, hi);
}

double read_adjust(const AdjustValues& adjust, std::string_view key, double fallback, double lo,
                   double hi) {
    return present_or_default(adjust_value(adjust, key), fallback, lo, hi);
}

SideRatios side_ratios(double aspect) {
    SideRatios ratios;
    // Example: aspect 2 gives sw 2, sh 1; aspect 0.5 gives sw 1, sh 2.
    if (std::isfinite(aspect) && aspect > 0) ratios.sw = std::max(aspect, 1.0);
    const double inverse = 1.0 / aspect;
    if (std::isfinite(inverse) && inverse > 0) ratios.sh = std::max(inverse, 1.0);
    return ratios;
}

SideRatios capped_side_ratios(double aspect) {
    SideRatios ratios = side_ratios(aspect);
    ratios.sw = std::min(ratios.sw, MAX_SIDE_RATIO);
    ratios.sh = std::min(ratios.sh, MAX_SIDE_RATIO);
    return ratios;
}

void PathBuilder::move_to(double px, double py) {
    // The current point keeps builder units, which arc_to needs to place the ellipse's centre.
    commands.push_back(PathMove{px / sx, py / sy});
    x = px;
    y = py;
}

void PathBuilder::line_to(double px, double py) {
    commands.push_back(PathLine{px / sx, py / sy});
    x = px;
    y = py;
}

void PathBuilder::quad_to(double cpx, double cpy, double px, double py) {
    commands.push_back(PathQuad{cpx / sx, cpy / sy, px / sx, py / sy});
    x = px;
    y = py;
}

void PathBuilder::cubic_to(double c1x, double c1y, double c2x, double c2y, double px, double py) {
    commands.push_back(PathCubic{c1x / sx, c1y / sy, c2x / sx, c2y / sy, px / sx, py / sy});
    x = px;
    y = py;
}

void PathBuilder::close() {
    commands.push_back(PathClose{});
}

void arc_to(PathBuilder& pen, double w_r, double h_r, double st_ang, double sw_ang) {
    double s = st_ang;
    double e = st_ang + sw_ang;
    // With a radius not greater than 0 the angles are used as given.
    if (w_r > 0 && h_r > 0) {
        s = parametric_angle(w_r, h_r, s);
        e = parametric_angle(w_r, h_r, e);
    }
    // The centre is found from the pen and the start angle, so the arc begins exactly at the
    // current point.
    const double cx = pen.x - w_r * std::cos(s);
    const double cy = pen.y - h_r * std::sin(s);
    double u = s;
    // At most eight segments whatever the angles hold, so NaN or a sweep of
    // many turns still ends; the last segment covers the rest.
    for (int segment = 1; segment <= MAX_ARC_SEGMENTS; ++segment) {
        double w = e;
        if (segment < MAX_ARC_SEGMENTS) {
            // Each segment runs to the next quarter-turn boundary in the sweep's direction, or to
            // the end; the 1e-9 slack moves a u lying on a boundary on to the next one rather than
            // making an empty segment. On a circle with s 0 and e π the cuts fall at π/2 and π:
            // two cubics.
            w = s <= e ? std::min((std::floor(u / QUARTER_TURN + 1e-9) + 1) * QUARTER_TURN, e)
                       : std::max((std::ceil(u / QUARTER_TURN - 1e-9) - 1) * QUARTER_TURN, e);
        }
        // Control points lie along the end tangents at k = 4/3 tan(Δ/4) of them; a quarter turn
        // gives about 0.552.
        const double k = 4.0 / 3.0 * std::tan((w - u) / 4);
        const double p0x = cx + w_r * std::cos(u);
        const double p0y = cy + h_r * std::sin(u);
        const double p3x = cx + w_r * std::cos(w);
        const double p3y = cy + h_r * std::sin(w);
        pen.cubic_to(p0x + k * (-w_r * std::sin(u)), p0y + k * (h_r * std::cos(u)),
                     p3x - k * (-w_r * std::sin(w)), p3y - k * (h_r * std::cos(w)), p3x, p3y);
        // The clamp yields e itself, so the final segment compares equal exactly.
        if (w == e) return;
        u = w;
    }
}

GeometryPath polyline(std::span<const PathPoint> points) {
    GeometryPath path;
    // One extra slot for the close that closed_polygon adds.
    path.reserve(points.size() + 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            // The first point starts the figure; an empty list gives an empty path, and
            // closed_polygon then holds only a close.
            path.push_back(PathMove{points[i].x, points[i].y});
        } else {
            path.push_back(PathLine{points[i].x, points[i].y});
        }
    }
    return path;
}

GeometryPath closed_polygon(std::span<const PathPoint> points) {
    GeometryPath path = polyline(points);
    path.push_back(PathClose{});
    return path;
}

GeometryPath scaled_polygon(std::span<const PathPoint> points, double sx, double sy) {
    std::vector<PathPoint> scaled;
    scaled.reserve(points.size());
    for (const PathPoint& p : points) scaled.push_back({p.x / sx, p.y / sy});
    return closed_polygon(scaled);
}

}  // namespace ooxml_drawingml
