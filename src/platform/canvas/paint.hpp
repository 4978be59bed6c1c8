#pragma once
// What a fill or a stroke lays down: one colour, or a linear or radial
// gradient that pads (beyond its ends the end stops' colours hold). A
// gradient lies in the coordinates of the path it paints and follows that
// path's transform.

#include <optional>
#include <variant>
#include <vector>

#include "platform/canvas/transform.hpp"

namespace platform::canvas {

// Straight (not premultiplied) components from 0 to 1.
struct Rgba {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct GradientStop {
    float position = 0.0f;  // 0 to 1, stops in ascending order
    Rgba color;

    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct LinearGradient {
    PointF start;
    PointF end;
    std::vector<GradientStop> stops;

    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

// Spreads from `center` (the first stop) to the circle of `radius` around
// it (the last).
struct RadialGradient {
    PointF center;
    float radius = 0.0f;
    std::vector<GradientStop> stops;

    friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

using Paint = std::variant<Rgba, LinearGradient, RadialGradient>;

// None for points that are not finite or for no stops. A gradient with no
// length has nothing to spread over and paints its last stop's colour.
std::optional<Paint> linear_gradient(PointF start, PointF end, std::vector<GradientStop> stops);
// As above; a negative or non-finite radius is refused, a zero one paints
// the last stop's colour.
std::optional<Paint> radial_gradient(PointF center, float radius, std::vector<GradientStop> stops);

}  // namespace platform::canvas
