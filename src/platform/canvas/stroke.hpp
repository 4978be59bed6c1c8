#pragma once
// How a path is stroked: width, the ends of open subpaths, the corners, and
// an optional dash that starts "on" at the beginning of every subpath.

#include <cstdint>
#include <vector>

namespace platform::canvas {

enum class LineCap : std::uint8_t { Butt, Round, Square };
enum class LineJoin : std::uint8_t { Miter, Round, Bevel };

struct Stroke {
    float width = 1.0f;
    // Longest miter, in widths, before a corner is bevelled instead.
    float miter_limit = 4.0f;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    // On, off, on, off ... in the path's units; empty for a solid line.
    std::vector<float> dash;

    friend bool operator==(const Stroke&, const Stroke&) = default;
};

}  // namespace platform::canvas
