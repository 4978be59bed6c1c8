#pragma once
// Affine transforms of six 32-bit floats. Painters compose them in floats,
// as the page's arithmetic is defined, before any library sees a double.

#include <cmath>
#include <optional>

namespace platform::canvas {

struct PointF {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const PointF&, const PointF&) = default;
};

// Maps (x, y) to (sx·x + kx·y + tx, ky·x + sy·y + ty).
struct Transform {
    float sx = 1.0f;
    float kx = 0.0f;
    float ky = 0.0f;
    float sy = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static Transform translate(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }
    static Transform scale(float x, float y) { return {x, 0.0f, 0.0f, y, 0.0f, 0.0f}; }
    // Positive angles turn the x axis towards the y axis: clockwise on a
    // page whose y grows downwards.
    static Transform rotate(float radians) {
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        return {c, -s, s, c, 0.0f, 0.0f};
    }

    PointF apply(PointF p) const { return {sx * p.x + kx * p.y + tx, ky * p.x + sy * p.y + ty}; }

    bool is_axis_aligned() const { return kx == 0.0f && ky == 0.0f; }

    friend bool operator==(const Transform&, const Transform&) = default;
};

// a ∘ b: the transform that applies b first and then a.
inline Transform compose(const Transform& a, const Transform& b) {
    return {a.sx * b.sx + a.kx * b.ky,        a.sx * b.kx + a.kx * b.sy,
            a.ky * b.sx + a.sy * b.ky,        a.ky * b.kx + a.sy * b.sy,
            a.sx * b.tx + a.kx * b.ty + a.tx, a.ky * b.tx + a.sy * b.ty + a.ty};
}

// A turn by `radians` about `centre`: translate(c) ∘ rotate ∘ translate(−c).
inline Transform rotate_about(float radians, PointF centre) {
    return compose(Transform::translate(centre.x, centre.y),
                   compose(Transform::rotate(radians), Transform::translate(-centre.x, -centre.y)));
}

// A scaling about `centre`; (−1, 1) mirrors left to right across it.
inline Transform scale_about(float x, float y, PointF centre) {
    return compose(Transform::translate(centre.x, centre.y),
                   compose(Transform::scale(x, y), Transform::translate(-centre.x, -centre.y)));
}

// The transform that undoes `t`, in doubles; none when `t` collapses the
// plane (or holds a value that is not finite).
struct InverseTransform {
    double sx, kx, ky, sy, tx, ty;
};
inline std::optional<InverseTransform> invert(const Transform& t) {
    const double det = double(t.sx) * t.sy - double(t.kx) * t.ky;
    if (!std::isfinite(det) || det == 0.0 || !std::isfinite(t.tx) || !std::isfinite(t.ty))
        return std::nullopt;
    const double sx = t.sy / det, kx = -t.kx / det, ky = -t.ky / det, sy = t.sx / det;
    return InverseTransform{sx, kx, ky, sy, -(sx * t.tx + kx * t.ty), -(ky * t.tx + sy * t.ty)};
}

// How much the transform can stretch a length, at most: the Frobenius norm
// bounds the largest singular value.
inline double max_stretch(const Transform& t) {
    return std::sqrt(double(t.sx) * t.sx + double(t.kx) * t.kx + double(t.ky) * t.ky +
                     double(t.sy) * t.sy);
}

}  // namespace platform::canvas
