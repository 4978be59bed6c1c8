#pragma once

#include <array>
#include <cstdint>

namespace ooxml_text {

// A handle of a registered face; meaningful only to the store that issued it.
using FontId = std::uint32_t;

struct ShapedGlyph {
    std::uint32_t glyph_id = 0;
    std::uint32_t cluster = 0;  // byte offset of the cluster's first character in the run
    float x_advance = 0;        // in the unit of the requested size
    float x_offset = 0;
    float y_offset = 0;  // positive upward

    bool operator==(const ShapedGlyph&) const = default;
};

// An OpenType feature over the whole run; a value of 0 switches it off.
struct ShapingFeature {
    std::array<char, 4> tag{};
    std::uint32_t value = 0;

    bool operator==(const ShapingFeature&) const = default;
};

}  // namespace ooxml_text
