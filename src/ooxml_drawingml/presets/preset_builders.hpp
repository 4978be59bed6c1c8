#pragma once
// Builders the preset dispatch hands whole families of names to, and the
// `{name, builder}` form both preset builders file their names in.

#include <numbers>
#include <optional>
#include <span>
#include <string_view>

#include "ooxml_drawingml/presets/geometry_path.hpp"

namespace ooxml_drawingml {

inline constexpr double PI = std::numbers::pi;

// A quotient with a zero divisor is 0, as the published guides leave it undefined.
inline double quotient(double dividend, double divisor) {
    return divisor == 0 ? 0 : dividend / divisor;
}

// A preset's outline from its adjust values and the shape's width / height.
using PresetBuilder = GeometryPath (*)(const AdjustValues& adjust, double aspect);
struct NamedPreset {
    std::string_view name;
    PresetBuilder build = nullptr;
};
// The builder filed under exactly `name`; null when the table lacks it.
PresetBuilder find_preset(std::span<const NamedPreset> table, std::string_view name);

// Corners on the ellipse filling the unit square, first at the top centre.
GeometryPath regular_polygon_path(int corners);

struct StarParameters {
    int points = 5;
    double default_adjust = 0.19098;
    double hf = 1, vf = 1;
};
// Parameters of a star with `points` points; nothing for a count without a star.
std::optional<StarParameters> star_parameters(unsigned long long points);
GeometryPath star_path(const StarParameters& star, std::optional<double> adj);

GeometryPath plus_path(std::optional<double> adj, double aspect);
// `radius` is a fraction of the shorter side, already pinned.
GeometryPath round_rect_path(double aspect, double radius);
GeometryPath input_output_path();

enum class ArrowDirection { Right, Left, Up, Down };
GeometryPath block_arrow_path(ArrowDirection direction, std::optional<double> adj1,
                              std::optional<double> adj2, double aspect);

// Orthogonal routes: n = 2 and 3 bend once at adj1, 4 adds adj2, 5 adds adj3.
GeometryPath bent_connector_path(int n, std::optional<double> adj1, std::optional<double> adj2,
                                 std::optional<double> adj3);
GeometryPath curved_connector_path(int n);

// Builders that read their own adjust values; sw and sh capped at 10^12.
GeometryPath donut_path(const AdjustValues& adjust, double sw, double sh);
GeometryPath no_smoking_path(const AdjustValues& adjust, double sw, double sh);
GeometryPath corner_path(const AdjustValues& adjust, double sw, double sh);
GeometryPath folded_corner_path(const AdjustValues& adjust, double sw, double sh);
GeometryPath math_multiply_path(const AdjustValues& adjust, double sw, double sh);
GeometryPath bent_arrow_path(const AdjustValues& adjust, double sw, double sh);
GeometryPath ribbon_path(const AdjustValues& adjust, double sw, double sh);
GeometryPath ellipse_ribbon_path(const AdjustValues& adjust, double sw, double sh);
GeometryPath wedge_ellipse_callout_path(const AdjustValues& adjust, double sw, double sh);
GeometryPath wedge_round_rect_callout_path(const AdjustValues& adjust, double sw, double sh);
GeometryPath cloud_callout_path(const AdjustValues& adjust, double sw, double sh);

}  // namespace ooxml_drawingml
