#pragma once
// Path commands in the unit square, the adjust-value map every preset reads,
// and the pen that builders draw with.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ooxml_drawingml {

// Coordinates are fractions of the shape's box: (0, 0) top-left, (1, 1)
// bottom-right, y downwards; points outside 0..1 are allowed.
struct PathMove {
    double x = 0, y = 0;
    bool operator==(const PathMove&) const = default;
};
struct PathLine {
    double x = 0, y = 0;
    bool operator==(const PathLine&) const = default;
};
struct PathQuad {
    double cpx = 0, cpy = 0, x = 0, y = 0;
    bool operator==(const PathQuad&) const = default;
};
struct PathCubic {
    double cp1x = 0, cp1y = 0, cp2x = 0, cp2y = 0, x = 0, y = 0;
    bool operator==(const PathCubic&) const = default;
};
struct PathClose {
    bool operator==(const PathClose&) const = default;
};

using GeometryPathCommand = std::variant<PathMove, PathLine, PathQuad, PathCubic, PathClose>;
using GeometryPath = std::vector<GeometryPathCommand>;

struct PathPoint {
    double x = 0, y = 0;
    bool operator==(const PathPoint&) const = default;
};

// The points a command names, in order: a move or line its end point, a
// quadratic curve its control and end points, a cubic its two control points
// and end point, a close none.
struct CommandPoints {
    std::array<PathPoint, 3> points{};
    std::size_t count = 0;
    std::span<const PathPoint> view() const { return {points.data(), count}; }
};
CommandPoints path_command_points(const GeometryPathCommand& command);

// Adjust name ("adj", "adj1", "vf", ...) to the guide's value / 100000.
using AdjustValues = std::map<std::string, double, std::less<>>;

// The value stored under exactly `key`; nothing when absent.
std::optional<double> adjust_value(const AdjustValues& adjust, std::string_view key);

// The map's finite value under `key`, else `fallback`; then pinned to lo..hi.
double read_adjust(const AdjustValues& adjust, std::string_view key, double fallback, double lo,
                   double hi);

// The value when present and finite, else `fallback`; then pinned to lo..hi.
double present_or_default(std::optional<double> value, double fallback, double lo, double hi);

// Below lo gives lo, above hi gives hi (lo wins when the bounds cross).
double pin(double lo, double value, double hi);

// Side ratios of a box whose shorter side is 1: sw = width / ss, sh = height / ss.
// A ratio that is zero, negative or not finite gives a square.
struct SideRatios {
    double sw = 1, sh = 1;
};
SideRatios side_ratios(double aspect);
// The same, each ratio capped at 10^12 (what builders with their own frames get).
SideRatios capped_side_ratios(double aspect);

// The pen: every emitted point is divided by (sx, sy); the current point
// stays in builder units.
struct PathBuilder {
    GeometryPath commands;
    double sx = 1, sy = 1;
    double x = 0, y = 0;

    PathBuilder() = default;
    PathBuilder(double scale_x, double scale_y) : sx(scale_x), sy(scale_y) {}

    void move_to(double px, double py);
    void line_to(double px, double py);
    void quad_to(double cpx, double cpy, double px, double py);
    void cubic_to(double c1x, double c1y, double c2x, double c2y, double px, double py);
    void close();
};

// An elliptical arc from the pen, as cubics cut at every quarter turn of the
// parametric angle. Radii in builder units, angles in radians, clockwise on screen.
void arc_to(PathBuilder& pen, double w_r, double h_r, double st_ang, double sw_ang);

// Points already in the unit square.
GeometryPath polyline(std::span<const PathPoint> points);
GeometryPath closed_polygon(std::span<const PathPoint> points);
// Each point divided by (sx, sy), then closed.
GeometryPath scaled_polygon(std::span<const PathPoint> points, double sx, double sy);

}  // namespace ooxml_drawingml
