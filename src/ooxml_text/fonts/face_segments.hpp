#pragma once
// A text cut into the stretches that one face of a fallback chain paints,
// for painters that draw registered faces and for the display-list build,
// which also needs where each stretch lies in UTF-16 units.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ooxml_text/fonts/font_store.hpp"

namespace ooxml_text {

struct FaceSegment {
    std::size_t start = 0;  // UTF-8 byte offsets, end exclusive
    std::size_t end = 0;
    FontId font = 0;
    std::uint64_t utf16_start = 0;  // the same stretch in UTF-16 code units
    std::uint64_t utf16_end = 0;

    friend bool operator==(const FaceSegment&, const FaceSegment&) = default;
};

// Each character goes to the first face with a real glyph for it, or to the
// last face when none has one; neighbouring segments differ in face. An
// empty chain gives no segments.
std::vector<FaceSegment> split_by_face(const FontStore& store, std::span<const FontId> chain,
                                       std::string_view text);

}  // namespace ooxml_text
