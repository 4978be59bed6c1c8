/*
 * Builds unit-square outlines for the preset dispatch, some from fixed point lists and others from
 * adjust values and the aspect ratio (width / height). Several builders gather corner points and
 * hand them to closed_polygon. round_rect_path and curved_connector_path assemble move, line and
 * cubic commands directly, and bent_connector_path ends in polyline. Adjust values arrive as
 * optional fractions, and each builder passes its own default and bounds to present_or_default.
 * find_preset is the lookup that both name tables go through.
 */
#include "ooxml_drawingml/presets/preset_builders.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace ooxml_drawingml {

namespace {

// Each quarter ellipse drawn as one cubic: 1 - 4/3 (sqrt 2 - 1).
constexpr double QUARTER_ARC_INSET = 0.44771525016920644;

// An aspect that is NaN, infinite, zero or negative is treated as square (1), so round_rect_path
// never divides by it.
double usable_aspect(double aspect) {
    return std::isfinite(aspect) && aspect > 0 ? aspect : 1;
}

}  // namespace

// Linear scan in table order, so if a name appears twice the first entry wins. Matching is exact,
// with no case folding.
PresetBuilder find_preset(std::span<const NamedPreset> table, std::string_view name) {
    for (const NamedPreset& preset : table) {
        if (preset.name == name) return preset.build;
    }
    return nullptr;
}

GeometryPath regular_polygon_path(int corners) {
    std::vector<PathPoint> points;
    // reserve takes the count clamped at zero, because a negative int cast to size_t would request
    // an enormous buffer. With corners <= 0 the loop never runs and the point list is empty.
    points.reserve(static_cast<std::size_t>(std::max(corners, 0)));
    for (int i = 0; i < corners; ++i) {
        // Corners start at -pi/2, the top centre, and step by 2pi / corners, running clockwise
        // with y growing downward. For 5 corners, i = 1 gives theta = -pi/10 and the point (0.976,
        // 0.345).
        const double theta = 2 * PI * i / corners - PI / 2;
        points.push_back({0.5 + 0.5 * std::cos(theta), 0.5 + 0.5 * std::sin(theta)});
    }
    return closed_polygon(points);
}

// Only the listed counts have a star, and any other count, 0 included, yields nullopt. The fields
// are the point count, the default adjust, and the horizontal and vertical factors that star_path
// applies.
std::optional<StarParameters> star_parameters(unsigned long long points) {
    switch (points) {
        case 4:
            return StarParameters{4, 0.125, 1, 1};
        case 5:
            return StarParameters{5, 0.19098, 1.05146, 1.10557};
        case 6:
            return StarParameters{6, 0.28868, 1.1547, 1};
        case 7:
            return StarParameters{7, 0.34601, 1.02572, 1.0521};
        case 8:
            return StarParameters{8, 0.375, 1, 1};
        case 10:
            return StarParameters{10, 0.42533, 1.05146, 1};
        case 12:
            return StarParameters{12, 0.375, 1, 1};
        case 16:
            return StarParameters{16, 0.375, 1, 1};
        case 24:
            return StarParameters{24, 0.375, 1, 1};
        case 32:
            return StarParameters{32, 0.375, 1, 1};
        default:
            return std::nullopt;
    }
}

GeometryPath star_path(const StarParameters& star, std::optional<double> adj) {
    // The adjust is bounded by the arguments to [0, 0.5] and doubled into the ratio of inner to
    // outer radius. adj = 0.5 gives r = 1, which puts every vertex on the outer ellipse; the
    // default 0.19098 gives r = 0.38196.
    const double r = 2 * present_or_default(adj, star.default_adjust, 0, 0.5);
    const int vertices = 2 * star.points;
    std::vector<PathPoint> points;
    points.reserve(static_cast<std::size_t>(vertices));
    for (int k = 0; k < vertices; ++k) {
        const double theta = k * PI / star.points - PI / 2;
        // Even k are outer points and odd k are inner points, alternating around 2 * points
        // vertices spaced pi / points apart. k = 0 is the top outer point.
        const double f = k % 2 == 0 ? 1.0 : r;
        // The centre is (0.5, vf / 2) and the radii are hf / 2 and vf / 2, so hf and vf stretch
        // the star across and down. With hf = vf = 1 the outer points lie on the ellipse inscribed
        // in the unit square.
        points.push_back({0.5 + (star.hf / 2) * f * std::cos(theta),
                          star.vf / 2 + (star.vf / 2) * f * std::sin(theta)});
    }
    return closed_polygon(points);
}

GeometryPath plus_path(std::optional<double> adj, double aspect) {
    const double a = present_or_default(adj, 0.25, 0, 0.5);
    const SideRatios r = side_ratios(aspect);
    // The arm inset is measured in shorter-side units, and dividing by sw and sh turns it into
    // fractions of the width and height. With sw = 2 and sh = 1, a = 0.25 gives x = 0.125 and y =
    // 0.25, so both arms keep the same absolute thickness.
    const double x = a / r.sw;
    const double y = a / r.sh;
    // Twelve corners, starting at the left arm's top edge and running clockwise around the cross.
    const std::array<PathPoint, 12> points{{{0, y},
                                            {x, y},
                                            {x, 0},
                                            {1 - x, 0},
                                            {1 - x, y},
                                            {1, y},
                                            {1, 1 - y},
                                            {1 - x, 1 - y},
                                            {1 - x, 1},
                                            {x, 1},
                                            {x, 1 - y},
                                            {0, 1 - y}}};
    return closed_polygon(points);
}

GeometryPath round_rect_path(double aspect, double radius) {
    const double a = usable_aspect(aspect);
    // The radius is a fraction of the shorter side. On a wide shape (a >= 1) it is divided by a
    // along x and kept along y; on a tall one it is scaled by a along y. Aspect 2 with radius 0.25
    // gives rx = 0.125 and ry = 0.25.
    const double rx = a >= 1 ? radius / a : radius;
    const double ry = a >= 1 ? radius : radius * a;
    constexpr double m = QUARTER_ARC_INSET;
    // The outline starts on the top edge just past the top-left corner and runs clockwise. Each
    // corner is one cubic whose handles sit m * rx and m * ry from the corner along its two edges.
    return {PathMove{rx, 0},
            PathLine{1 - rx, 0},
            PathCubic{1 - m * rx, 0, 1, m * ry, 1, ry},
            PathLine{1, 1 - ry},
            PathCubic{1, 1 - m * ry, 1 - m * rx, 1, 1 - rx, 1},
            PathLine{rx, 1},
            PathCubic{m * rx, 1, 0, 1 - m * ry, 0, 1 - ry},
            PathLine{0, ry},
            PathCubic{0, m * ry, m * rx, 0, rx, 0},
            PathClose{}};
}

// A parallelogram with a fixed quarter-width slant; no adjust value is read.
GeometryPath input_output_path() {
    const std::array<PathPoint, 4> points{{{0.25, 0}, {1, 0}, {0.75, 1}, {0, 1}}};
    return closed_polygon(points);
}

GeometryPath block_arrow_path(ArrowDirection direction, std::optional<double> adj1,
                              std::optional<double> adj2, double aspect) {
    const bool vertical = direction == ArrowDirection::Up || direction == ArrowDirection::Down;
    // along is the arrow's length divided by its cross size: the aspect for left and right arrows,
    // its reciprocal for up and down.
    const double along = vertical ? 1.0 / aspect : aspect;
    // f is the length in cross-size units, never below 1. NaN, infinite, zero or negative ratios
    // fall back to 1, and ratios below 1 are raised to 1.
    const double f = std::isfinite(along) && along > 0 ? std::max(along, 1.0) : 1.0;
    const double a1 = present_or_default(adj1, 0.5, 0, 1);
    // The head length a2 is in cross-size units and bounded by f, so it can span the whole length;
    // x = a2 / f turns it into a fraction of the length. A right arrow with aspect 2 and the
    // defaults gives f = 2, x = 0.25 (head base at 0.75) and shaft edges at y = 0.25 and 0.75.
    const double a2 = present_or_default(adj2, 0.5, 0, f);
    const double y = (1 - a1) / 2;
    const double x = a2 / f;
    // The outline is built for a right-pointing arrow with its tip at (1, 0.5), then mapped to the
    // requested direction.
    const std::array<PathPoint, 7> right{
        {{0, y}, {1 - x, y}, {1 - x, 0}, {1, 0.5}, {1 - x, 1}, {1 - x, 1 - y}, {0, 1 - y}}};
    std::array<PathPoint, 7> placed{};
    for (std::size_t i = 0; i < right.size(); ++i) {
        const PathPoint p = right[i];
        switch (direction) {
            case ArrowDirection::Right:
                placed[i] = p;
                break;
            case ArrowDirection::Left:
                placed[i] = {1 - p.x, p.y};
                break;
            // Up swaps the axes and flips the former x, sending the tip to (0.5, 0). Down only
            // swaps them, sending it to (0.5, 1). Left mirrors x, sending it to (0, 0.5).
            case ArrowDirection::Up:
                placed[i] = {p.y, 1 - p.x};
                break;
            case ArrowDirection::Down:
                placed[i] = {p.y, p.x};
                break;
        }
    }
    return closed_polygon(placed);
}

GeometryPath bent_connector_path(int n, std::optional<double> adj1, std::optional<double> adj2,
                                 std::optional<double> adj3) {
    const double a1 = present_or_default(adj1, 0.5, 0, 1);
    // An elbow connector runs only horizontally and vertically: each further
    // bend turns at the next adjust value, alternately across and down.
    std::vector<PathPoint> points{{0, 0}, {a1, 0}};
    // With n == 4 the route turns down at a1 to height a2, then runs to the right edge before the
    // final step down to (1, 1). With n of 5 or more, a third bend at a3 is added.
    if (n == 4) {
        const double a2 = present_or_default(adj2, 0.5, 0, 1);
        points.insert(points.end(), {{a1, a2}, {1, a2}});
    } else if (n >= 5) {
        const double a2 = present_or_default(adj2, 0.5, 0, 1);
        const double a3 = present_or_default(adj3, 0.5, 0, 1);
        points.insert(points.end(), {{a1, a2}, {a3, a2}, {a3, 1}});
    } else {
        // Any n below 4 takes this route; with defaults it is (0, 0), (0.5, 0), (0.5, 1), (1, 1).
        points.push_back({a1, 1});
    }
    points.push_back({1, 1});
    return polyline(points);
}

GeometryPath curved_connector_path(int n) {
    GeometryPath path{PathMove{0, 0}};
    // n - 1 cubic segments each step along the diagonal from (c, c) to (b, b). For n <= 1 the path
    // is a lone move, so the division by n - 1 is never reached.
    for (int i = 1; i <= n - 1; ++i) {
        const double c = static_cast<double>(i - 1) / (n - 1);
        const double b = static_cast<double>(i) / (n - 1);
        const double h = (c + b) / 2;
        // Both handles sit at the segment's middle x, the first at its start height and the second
        // at its end height, so each step starts and ends horizontally. For n = 3 the first
        // segment ends at (0.5, 0.5), with handles at (0.25, 0) and (0.25, 0.5).
        path.push_back(PathCubic{h, c, h, b, b, b});
    }
    return path;
}

}  // namespace ooxml_drawingml
