#pragma once
// One registered face and the library handles behind it; private to the
// store's own sources, which drive the libraries through it.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ooxml_text/fonts/font_store.hpp"
#include "platform/font/font_handles.hpp"

namespace ooxml_text {

struct GlyphOutcome {
    bool found = false;
    std::uint16_t glyph_id = 0;
};

struct FontFace {
    std::vector<std::byte> bytes;
    FaceMetrics metrics;
    float horizontal_scale = 1.0f;
    // Absent when the outline parser refused the bytes; then no character
    // maps to a glyph.
    platform::font::FtFace outline_face;
    bool has_char_map = false;
    bool symbol = false;
    // Absent when the shaper refused the bytes.
    platform::font::HbFont shaping_font;
    mutable std::unordered_map<std::uint32_t, GlyphOutcome> glyph_cache;
    mutable bool glyph_cache_in_use = false;
};

}  // namespace ooxml_text
