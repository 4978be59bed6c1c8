#pragma once
// One registered face and the library handles behind it; private to the
// store's own sources.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ooxml_text/fonts/font_store.hpp"

namespace ooxml_text {

struct FtFaceDeleter {
    void operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }
};
using FtFace = std::unique_ptr<FT_FaceRec_, FtFaceDeleter>;

struct HbFontDeleter {
    void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
using HbFont = std::unique_ptr<hb_font_t, HbFontDeleter>;

struct HbBufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};
using HbBuffer = std::unique_ptr<hb_buffer_t, HbBufferDeleter>;

// Created with the first registration, so a store that never receives a
// face never starts the outline parser.
struct FontLibrary {
    FT_Library handle = nullptr;
    ~FontLibrary() {
        if (handle) FT_Done_FreeType(handle);
    }
};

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
    FtFace outline_face;
    bool has_char_map = false;
    bool symbol = false;
    // Absent when the shaper refused the bytes.
    HbFont shaping_font;
    mutable std::unordered_map<std::uint32_t, GlyphOutcome> glyph_cache;
    mutable bool glyph_cache_in_use = false;
};

}  // namespace ooxml_text
