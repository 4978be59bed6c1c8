#pragma once
// Bidi embedding levels of a paragraph's text as level runs over its UTF-8
// bytes. Lines are cut and reordered by the caller, so the levels stop short
// of the line rules: trailing white space keeps its resolved level.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ooxml_text/bidi/text_direction.hpp"

namespace ooxml_text {

struct LevelRun {
    std::size_t start = 0;  // byte offsets, end exclusive
    std::size_t end = 0;
    std::uint8_t level = 0;

    bool operator==(const LevelRun&) const = default;
};

struct ByteRange {
    std::size_t start = 0;
    std::size_t end = 0;

    bool operator==(const ByteRange&) const = default;
};

// One paragraph in the sense of the bidi algorithm: it ends just after a
// paragraph separator, which belongs to it, or at the end of the text.
struct BidiParagraph {
    std::vector<LevelRun> level_runs;  // logical order, neighbours differ in level
    ByteRange range;
    std::uint8_t base_level = 0;
};

// Every paragraph takes its embedding level from `base_direction`, never from
// its first strong character. Malformed UTF-8 resolves byte by byte as U+FFFD.
std::vector<BidiParagraph> analyze_paragraph_bidi(std::string_view text,
                                                  TextDirection base_direction);

}  // namespace ooxml_text
