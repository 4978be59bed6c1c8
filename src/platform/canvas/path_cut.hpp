#pragma once
// Geometry the 2D library cannot take as it stands: it keeps coordinates in
// 24.8 fixed point, which wraps past about 8 million. Paths reaching that
// far are flattened and cut to a box around the pixmap first, where the cut
// changes no pixel. Inside the canvas only.

#include <functional>
#include <span>
#include <vector>

#include "platform/canvas/path.hpp"

namespace platform::canvas::cut {

// Beyond this distance from the origin a coordinate is not safe to hand over.
inline constexpr float SAFE_COORDINATE = 4'194'304.0f;
// Curves are flattened only on the rare cut path; this bounds the work.
inline constexpr int CURVE_PIECES = 64;

bool is_safe(const RectF& r);

struct Polyline {
    std::vector<PointF> points;
    bool closed = false;
};

// Each subpath of the path as a polyline, curves in CURVE_PIECES pieces;
// `points` are the path's points, possibly transformed.
void flatten(const Path& path, std::span<const PointF> points,
             const std::function<void(const Polyline&)>& emit);

// The "on" pieces of a polyline under a dash (on, off, ...) that starts at
// its first point, cut to the box; every piece is open. The dash is stepped
// over what lies outside the box without making its pieces, so the work
// follows what is visible.
void dash_in_box(const Polyline& line, std::span<const float> intervals, const RectF& box,
                 const std::function<void(const Polyline&)>& emit);

// What of a polyline lies inside the box: a closed one wholly inside stays
// as it is; otherwise each stretch inside becomes an open piece.
void cut_polyline(const Polyline& line, const RectF& box,
                  const std::function<void(const Polyline&)>& emit);

// A closed polygon clipped to a convex box keeps the winding number of
// every point inside the box, so a non-zero fill is unchanged there.
std::vector<PointF> cut_polygon(std::vector<PointF> polygon, const RectF& box);

}  // namespace platform::canvas::cut
