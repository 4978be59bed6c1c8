#pragma once
// The faces a caller registered, glyph lookup along fallback chains, and
// shaping through a bounded cache. A store holds no font of its own and
// serves one thread at a time: its caches change through shared access
// without locks.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ooxml_text/bidi/text_direction.hpp"
#include "ooxml_text/fonts/font_store_error.hpp"
#include "ooxml_text/fonts/glyph_outline.hpp"
#include "ooxml_text/fonts/shape_cache.hpp"
#include "ooxml_text/fonts/shaped_glyph.hpp"
#include "platform/font/font_handles.hpp"

namespace ooxml_text {

// Registration bounds the caller enforces before it hands bytes over.
inline constexpr std::size_t MAX_FONT_BYTES = 33'554'432;
inline constexpr std::size_t MAX_FONT_FACES = 256;
inline constexpr std::size_t GLYPH_CACHE_MAX_ENTRIES = 8192;

// Metrics as the font's "head", "hhea" and "OS/2" tables give them.
struct FaceMetrics {
    std::uint16_t units_per_em = 0;
    std::int16_t ascender = 0;
    std::int16_t descender = 0;
    std::int16_t line_gap = 0;
    std::uint16_t fs_selection = 0;
    std::int16_t typo_ascender = 0;
    std::int16_t typo_descender = 0;
    std::int16_t typo_line_gap = 0;
    std::uint16_t win_ascent = 0;
    std::uint16_t win_descent = 0;
    std::uint32_t code_page_range_1 = 0;  // 0 unless the table is new enough and long enough
};

struct FontFace;

class FontStore {
  public:
    // An empty store with the next process-wide store id.
    FontStore();
    ~FontStore();
    FontStore(FontStore&&) noexcept;
    FontStore& operator=(FontStore&&) noexcept;
    FontStore(const FontStore&) = delete;
    FontStore& operator=(const FontStore&) = delete;

    std::uint64_t store_id() const { return store_id_; }
    std::size_t face_count() const { return faces_.size(); }

    // Copies and checks the bytes (table directory; "head", "hhea" and "OS/2"
    // long enough) and appends the face. Bytes the outline parser or the
    // shaper refuse still register: such a face maps no character, and
    // shaping with a face the shaper refused fails.
    std::expected<FontId, FontStoreError> register_face(std::span<const std::byte> data);

    std::expected<std::span<const std::byte>, FontStoreError> font_bytes(FontId id) const;
    std::expected<std::uint16_t, FontStoreError> units_per_em(FontId id) const;
    std::expected<float, FontStoreError> horizontal_scale(FontId id) const;
    std::expected<FaceMetrics, FontStoreError> metrics(FontId id) const;
    // Whether the face's character map is a Windows symbol mapping.
    std::expected<bool, FontStoreError> is_symbol_face(FontId id) const;

    // The first face of `chain` with a glyph other than 0 for `code_point`.
    // Ids this store did not issue are skipped.
    std::optional<FontId> glyph_for_char_in_chain(std::span<const FontId> chain,
                                                  char32_t code_point) const;

    // Glyphs in visual order: a right-to-left run ends with its first cluster.
    std::expected<std::vector<ShapedGlyph>, FontStoreError> shape_text(
        FontId id, std::string_view text, float size, const std::vector<ShapingFeature>& features,
        TextDirection direction, std::optional<std::string_view> language) const;

    // The glyph's outline in font units: GlyphIdOutOfRange when the face has
    // no outline for the id, GlyphOutline when the outline does not read,
    // FontParse for a face the outline parser refused.
    std::expected<std::vector<OutlineCommand>, FontStoreError> glyph_outline(
        FontId id, std::uint16_t glyph_id) const;

    // For tests and diagnostics.
    std::size_t glyph_cache_size(FontId id) const;
    const ShapeCache& shape_cache() const { return shape_cache_; }

  private:
    const FontFace* face(FontId id) const;
    std::expected<std::vector<ShapedGlyph>, FontStoreError> shape_uncached(
        FontId id, std::string_view text, float size, const std::vector<ShapingFeature>& features,
        TextDirection direction, std::optional<std::string_view> language) const;

    std::uint64_t store_id_;
    // Declared before the faces, which it must outlive.
    platform::font::FtLibrary library_;
    std::vector<std::unique_ptr<FontFace>> faces_;
    mutable ShapeCache shape_cache_;
};

}  // namespace ooxml_text
