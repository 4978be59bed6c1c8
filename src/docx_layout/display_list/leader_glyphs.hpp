#pragma once
// The leader that fills a tab: a glyph text repeated `count` times from `x`
// at a fixed `advance`, with its own font, face, size, colour and direction
// where they differ from the run's.

#include <cstdint>
#include <optional>
#include <string>

#include "docx_layout/display_list/display_number.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct LeaderGlyphMetadata {
    std::optional<std::string> glyph;
    std::optional<std::uint64_t> count;
    std::optional<DisplayNumber> x, baseline_y, advance, width;
    std::optional<std::string> font;  // a family name, not a shorthand
    std::optional<std::uint32_t> font_id;
    std::optional<DisplayNumber> size;
    std::optional<std::string> color;
    std::optional<bool> rtl;
    bool operator==(const LeaderGlyphMetadata&) const = default;
};

extern const platform::json::RecordCodec<LeaderGlyphMetadata, 11> LEADER_GLYPHS;

}  // namespace docx_layout
