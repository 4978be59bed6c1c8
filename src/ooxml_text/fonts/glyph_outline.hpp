#pragma once
// A glyph's unhinted outline in font units (y up), for painters that fill
// glyphs themselves.

#include <cstdint>
#include <vector>

namespace ooxml_text {

struct OutlineCommand {
    enum class Kind : std::uint8_t { Move, Line, Quad, Cubic, Close };
    Kind kind = Kind::Move;
    // The end point last; control points before it, unused ones zero.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;

    bool operator==(const OutlineCommand&) const = default;
};

}  // namespace ooxml_text
