#pragma once
// Paths as painters build them: subpaths of lines and curves in 32-bit
// floats, with the builder's rules for stray moves and closes fixed here so
// every painter gets the same outline from the same commands.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/canvas/transform.hpp"

namespace platform::canvas {

enum class PathVerb : std::uint8_t { Move, Line, Quad, Cubic, Close };

struct RectF {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    friend bool operator==(const RectF&, const RectF&) = default;
};

// A finished path: never empty, bounds finite.
class Path {
  public:
    const std::vector<PathVerb>& verbs() const { return verbs_; }
    // One point per move and line, two per quadratic, three per cubic.
    const std::vector<PointF>& points() const { return points_; }
    const RectF& bounds() const { return bounds_; }

  private:
    friend class PathBuilder;
    std::vector<PathVerb> verbs_;
    std::vector<PointF> points_;
    RectF bounds_;
};

class PathBuilder {
  public:
    // A move right after a move replaces it.
    void move_to(float x, float y);
    // A segment that follows no point starts at the last move's point.
    void line_to(float x, float y);
    void quad_to(float x1, float y1, float x, float y);
    void cubic_to(float x1, float y1, float x2, float y2, float x, float y);
    // Adds a closing segment unless nothing or a close came last; the next
    // segment starts a new subpath.
    void close();

    // No path for fewer than two operations (nothing, or a lone move), or
    // for points whose extent is not finite.
    std::optional<Path> finish() &&;

  private:
    void start_segment();

    Path path_;
    PointF last_move_;
    bool needs_move_ = true;
};

}  // namespace platform::canvas
