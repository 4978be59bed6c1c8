/*
 * Records path commands into parallel verb and point lists, then validates them once on finish.
 * line_to, quad_to and cubic_to first call start_segment, which adds a move at the last move's
 * point when none is pending, at the very start or after a close. finish rejects a path of under
 * two verbs, scans each point for NaN while growing the bounds from the first point, and rejects a
 * non-finite extent. Being rvalue-qualified, finish moves the path out of the builder.
 */
#include "platform/canvas/path.hpp"

#include <algorithm>
#include <cmath>

namespace platform::canvas {

void PathBuilder::move_to(float x, float y) {
    last_move_ = {x, y};
    // Consecutive moves collapse by overwriting, keeping one Move verb and one point: move(1,1)
    // then move(5,5) leaves only (5,5).
    if (!path_.verbs_.empty() && path_.verbs_.back() == PathVerb::Move) {
        path_.points_.back() = last_move_;
    } else {
        path_.verbs_.push_back(PathVerb::Move);
        path_.points_.push_back(last_move_);
    }
    needs_move_ = false;
}

void PathBuilder::start_segment() {
    if (needs_move_) move_to(last_move_.x, last_move_.y);
}

void PathBuilder::line_to(float x, float y) {
    start_segment();
    path_.verbs_.push_back(PathVerb::Line);
    path_.points_.push_back({x, y});
}

void PathBuilder::quad_to(float x1, float y1, float x, float y) {
    start_segment();
    path_.verbs_.push_back(PathVerb::Quad);
    path_.points_.push_back({x1, y1});
    path_.points_.push_back({x, y});
}

void PathBuilder::cubic_to(float x1, float y1, float x2, float y2, float x, float y) {
    start_segment();
    path_.verbs_.push_back(PathVerb::Cubic);
    path_.points_.push_back({x1, y1});
    path_.points_.push_back({x2, y2});
    path_.points_.push_back({x, y});
}

void PathBuilder::close() {
    if (!path_.verbs_.empty() && path_.verbs_.back() != PathVerb::Close)
        path_.verbs_.push_back(PathVerb::Close);
    // This is set even when no close verb was added, so the next segment reopens a subpath at
    // last_move_.
    needs_move_ = true;
}

std::optional<Path> PathBuilder::finish() && {
    if (path_.verbs_.size() < 2) return std::nullopt;
    RectF bounds{path_.points_.front().x, path_.points_.front().y, path_.points_.front().x,
                 path_.points_.front().y};
    for (const PointF& p : path_.points_) {
        if (std::isnan(p.x) || std::isnan(p.y)) return std::nullopt;
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    // An infinite point, or two far apart, give an extent past the range.
    if (!std::isfinite(bounds.width()) || !std::isfinite(bounds.height())) return std::nullopt;
    path_.bounds_ = bounds;
    return std::move(path_);
}

}  // namespace platform::canvas
