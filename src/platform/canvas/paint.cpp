/*
 * Checks gradient inputs and builds a Paint: bad inputs give none, a gradient with no length or
 * radius collapses to its last stop's colour, and the rest keep their stops, moved in.
 */
#include "platform/canvas/paint.hpp"

#include <cmath>

namespace platform::canvas {
namespace {

bool is_finite_point(PointF p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

std::optional<Paint> linear_gradient(PointF start, PointF end, std::vector<GradientStop> stops) {
    if (stops.empty() || !is_finite_point(start) || !is_finite_point(end)) return std::nullopt;
    // Exact equality only: ends any distance apart still make a gradient.
    if (start == end) return stops.back().color;
    return LinearGradient{start, end, std::move(stops)};
}

std::optional<Paint> radial_gradient(PointF center, float radius, std::vector<GradientStop> stops) {
    if (stops.empty() || !is_finite_point(center) || !std::isfinite(radius) || radius < 0.0f)
        return std::nullopt;
    if (radius == 0.0f) return stops.back().color;
    return RadialGradient{center, radius, std::move(stops)};
}

}  // namespace platform::canvas
