/*
 * Turns a path into polylines and trims them, their dashes and fill polygons to a box. flatten
 * walks the verbs with a cursor into the point span, turning curves into CURVE_PIECES chords and
 * handing each subpath to a callback. cut_polyline and dash_in_box clip each segment with
 * clip_segment, starting a new piece whenever a segment leaves the box, while DashPhase carries
 * the dash position across segments and across stretches clipped away. cut_polygon clips a whole
 * ring against the four box sides in turn.
 */
#include "platform/canvas/path_cut.hpp"

#include <algorithm>
#include <cmath>

namespace platform::canvas::cut {
namespace {

PointF lerp(PointF a, PointF b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// One side of the box: keeps the points with inside(p), adding the crossing
// points of edges that leave or enter.
template <class Inside, class Cross>
std::vector<PointF> cut_side(const std::vector<PointF>& in, Inside inside, Cross cross) {
    std::vector<PointF> out;
    if (in.empty()) return out;
    out.reserve(in.size() + 4);
    // Starting from the last point makes the first pass handle the edge that closes the ring back
    // to the first point.
    PointF prev = in.back();
    bool prev_in = inside(prev);
    for (const PointF& p : in) {
        const bool now_in = inside(p);
        // A crossing is pushed before the point, so an entering edge adds the crossing then the
        // point, and a leaving edge adds only the crossing.
        if (now_in != prev_in) out.push_back(cross(prev, p));
        if (now_in) out.push_back(p);
        prev = p;
        prev_in = now_in;
    }
    return out;
}

bool inside_box(PointF p, const RectF& box) {
    return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// The part of segment a→b inside the box as parameters t0 ≤ t1, or false
// when none is (Liang–Barsky).
bool clip_segment(PointF a, PointF b, const RectF& box, double& t0, double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    // Each pair p[i], q[i] is one box side: points at parameter t are inside that side where p·t ≤
    // q.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x) - box.left, double(box.right) - a.x, double(a.y) - box.top,
                         double(box.bottom) - a.y};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to a side is wholly outside when q < 0; otherwise that side cannot
        // limit t.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        // Negative p means the segment enters through this side, raising t0; positive means it
        // leaves, lowering t1. Example: a=(−10,0), b=(10,0), box x in [0,5]: the left side gives
        // r=0.5 and the right r=0.75.
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

PointF at(PointF a, PointF b, double t) {
    return {static_cast<float>(a.x + (double(b.x) - a.x) * t),
            static_cast<float>(a.y + (double(b.y) - a.y) * t)};
}

}  // namespace

// A side that is NaN fails its comparison, so such a rectangle is not accepted.
bool is_safe(const RectF& r) {
    return r.left >= -SAFE_COORDINATE && r.top >= -SAFE_COORDINATE && r.right <= SAFE_COORDINATE &&
           r.bottom <= SAFE_COORDINATE;
}

void flatten(const Path& path, std::span<const PointF> points,
             const std::function<void(const Polyline&)>& emit) {
    Polyline line;
    PointF start;
    PointF current;
    // A piece of fewer than two points is dropped; closed resets so the next subpath starts open.
    auto flush = [&] {
        if (line.points.size() >= 2) emit(line);
        line.points.clear();
        line.closed = false;
    };
    std::size_t i = 0;
    for (PathVerb verb : path.verbs()) {
        switch (verb) {
            case PathVerb::Move:
                flush();
                start = current = points[i++];
                line.points.push_back(current);
                break;
            case PathVerb::Line:
                current = points[i++];
                line.points.push_back(current);
                break;
            case PathVerb::Quad: {
                // Curves are sampled by repeated interpolation from t = 1/CURVE_PIECES to 1; t = 0
                // is skipped because the start is already the line's last point.
                const PointF p0 = current, c = points[i], e = points[i + 1];
                for (int k = 1; k <= CURVE_PIECES; ++k) {
                    const float t = static_cast<float>(k) / CURVE_PIECES;
                    line.points.push_back(lerp(lerp(p0, c, t), lerp(c, e, t), t));
                }
                current = e;
                i += 2;
                break;
            }
            case PathVerb::Cubic: {
                const PointF p0 = current, c1 = points[i], c2 = points[i + 1], e = points[i + 2];
                for (int k = 1; k <= CURVE_PIECES; ++k) {
                    const float t = static_cast<float>(k) / CURVE_PIECES;
                    const PointF a = lerp(p0, c1, t), b = lerp(c1, c2, t), d = lerp(c2, e, t);
                    line.points.push_back(lerp(lerp(a, b, t), lerp(b, d, t), t));
                }
                current = e;
                i += 3;
                break;
            }
            case PathVerb::Close:
                // A lone point closed is still a subpath: round caps show it.
                if (line.points.size() == 1) line.points.push_back(line.points.front());
                line.closed = true;
                flush();
                current = start;
                break;
        }
    }
    flush();
}

namespace {

// Where a dash stands: which interval, and how much of it is left.
class DashPhase {
  public:
    // period_ is the whole pattern's length, letting skip jump over full repeats at once.
    explicit DashPhase(std::span<const float> intervals) : intervals_(intervals) {
        for (float interval : intervals) period_ += interval;
        left_ = intervals_[0];
    }

    bool on() const { return index_ % 2 == 0; }
    double left() const { return left_; }
    void next() {
        index_ = (index_ + 1) % intervals_.size();
        left_ = intervals_[index_];
    }
    // Moves forward by `distance` without stopping at each interval.
    void skip(double distance) {
        if (distance <= left_) {
            left_ -= distance;
            return;
        }
        // After the current interval is used up, whole periods drop out through fmod. Example:
        // intervals {2, 3}, left_ 2, distance 12: 10 mod 5 is 0, so after next() the off interval
        // starts with its full 3 left.
        distance = std::fmod(distance - left_, period_);
        next();
        while (distance > left_) {
            distance -= left_;
            next();
        }
        left_ -= distance;
    }

  private:
    std::span<const float> intervals_;
    double period_ = 0.0;
    std::size_t index_ = 0;
    double left_ = 0.0;
};

}  // namespace

void dash_in_box(const Polyline& line, std::span<const float> intervals, const RectF& box,
                 const std::function<void(const Polyline&)>& emit) {
    std::vector<PointF> points = line.points;
    // Appending the first point makes the closing segment dashed too.
    if (line.closed) points.push_back(points.front());
    DashPhase phase(intervals);
    Polyline piece;
    auto flush = [&] {
        if (phase.on() && piece.points.size() >= 2) emit(piece);
        piece.points.clear();
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PointF a = points[i - 1];
        const PointF b = points[i];
        const double length = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        double t0 = 0.0, t1 = 0.0;
        // A segment wholly outside still advances the dash by its full length, keeping the pattern
        // aligned beyond the box.
        if (!clip_segment(a, b, box, t0, t1)) {
            flush();
            phase.skip(length);
            continue;
        }
        // Entering partway breaks the piece and advances the dash over the hidden start.
        if (t0 > 0.0) {
            flush();
            phase.skip(t0 * length);
        }
        double done = t0 * length;
        const double end = t1 * length;
        if (piece.points.empty()) piece.points.push_back(at(a, b, t0));
        // Each interval that ends strictly before the visible end is cut there: an on piece is
        // emitted, and the cut point starts the next piece either way. Example: dash {4, 2} from
        // its start over a fully visible segment 10 long: 0–4 is emitted, 4–6 dropped, and 6–10
        // stays open with nothing left of its on interval.
        while (end - done > phase.left()) {
            done += phase.left();
            const PointF cut = at(a, b, done / length);
            if (phase.on()) {
                piece.points.push_back(cut);
                emit(piece);
            }
            piece.points.assign(1, cut);
            phase.next();
        }
        phase.skip(end - done);
        piece.points.push_back(at(a, b, t1));
        // Leaving before the segment's end breaks the piece and skips the dash over the hidden
        // tail.
        if (t1 < 1.0) {
            flush();
            phase.skip((1.0 - t1) * length);
        }
    }
    flush();
}

void cut_polyline(const Polyline& line, const RectF& box,
                  const std::function<void(const Polyline&)>& emit) {
    // Vertices all inside mean every segment is inside the convex box, so the line is emitted
    // unchanged, closed flag included.
    if (std::all_of(line.points.begin(), line.points.end(),
                    [&](PointF p) { return inside_box(p, box); })) {
        emit(line);
        return;
    }
    std::vector<PointF> points = line.points;
    if (line.closed) points.push_back(points.front());
    Polyline piece;
    auto flush = [&] {
        if (piece.points.size() >= 2) emit(piece);
        piece.points.clear();
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        double t0 = 0.0, t1 = 0.0;
        if (!clip_segment(points[i - 1], points[i], box, t0, t1)) {
            flush();
            continue;
        }
        // Entering partway ends the current piece, as leaving before t1 = 1 does below.
        if (t0 > 0.0) flush();
        if (piece.points.empty()) piece.points.push_back(at(points[i - 1], points[i], t0));
        piece.points.push_back(at(points[i - 1], points[i], t1));
        if (t1 < 1.0) flush();
    }
    flush();
}

std::vector<PointF> cut_polygon(std::vector<PointF> polygon, const RectF& box) {
    auto at_x = [](float x) {
        return [x](PointF a, PointF b) { return lerp(a, b, (x - a.x) / (b.x - a.x)); };
    };
    auto at_y = [](float y) {
        return [y](PointF a, PointF b) { return lerp(a, b, (y - a.y) / (b.y - a.y)); };
    };
    // Each crossing lambda gets an edge that straddles its side, so the divisor b − a along that
    // axis is not zero; an empty result means the polygon misses the box.
    polygon = cut_side(polygon, [&](PointF p) { return p.x >= box.left; }, at_x(box.left));
    polygon = cut_side(polygon, [&](PointF p) { return p.x <= box.right; }, at_x(box.right));
    polygon = cut_side(polygon, [&](PointF p) { return p.y >= box.top; }, at_y(box.top));
    polygon = cut_side(polygon, [&](PointF p) { return p.y <= box.bottom; }, at_y(box.bottom));
    return polygon;
}

}  // namespace platform::canvas::cut
