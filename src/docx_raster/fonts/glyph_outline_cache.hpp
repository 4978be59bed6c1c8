#pragma once
// Glyph outlines of registered faces, kept with the Document across renders
// so a repeated glyph costs a lookup. The cache binds to the first font
// store it serves and refuses any other, since face ids mean nothing
// outside their store. First in, first out at 8,192 glyphs.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <optional>
#include <unordered_map>

#include "docx_raster/errors/raster_error.hpp"
#include "ooxml_text/fonts/font_store.hpp"
#include "platform/canvas/path.hpp"

namespace docx_raster {

inline constexpr std::size_t GLYPH_OUTLINE_CACHE_MAX_ENTRIES = 8192;

// In font units, y up, x already multiplied by the face's horizontal factor.
struct GlyphOutline {
    platform::canvas::Path path;
    float units_per_em = 0.0f;
};

class GlyphOutlineCache {
  public:
    // The glyph's outline, or null for a glyph without one (a space).
    std::expected<const GlyphOutline*, RasterError> outline(const ooxml_text::FontStore& store,
                                                            ooxml_text::FontId font,
                                                            std::uint32_t glyph_id);

    std::size_t size() const { return entries_.size(); }
    // How many outlines were taken from font data: for tests and benchmarks.
    std::uint64_t extractions() const { return extractions_; }

  private:
    std::optional<std::uint64_t> store_id_;
    std::unordered_map<std::uint64_t, std::optional<GlyphOutline>> entries_;
    std::deque<std::uint64_t> order_;
    std::uint64_t extractions_ = 0;
};

}  // namespace docx_raster
