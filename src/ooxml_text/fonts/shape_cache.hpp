#pragma once
// Shaped runs kept in two generations: every run shaped or looked up since
// the last rotation, and the runs of the generation before, which move back
// into the current one when they are asked for again. Each generation is
// bounded by entries, key bytes and glyphs; a bound about to be passed
// rotates the generations instead of evicting single runs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ooxml_text/bidi/text_direction.hpp"
#include "ooxml_text/fonts/shaped_glyph.hpp"

namespace ooxml_text {

inline constexpr std::size_t SHAPE_CACHE_MAX_ENTRIES = 4096;
inline constexpr std::size_t SHAPE_CACHE_MAX_KEY_BYTES = 8'388'608;
inline constexpr std::size_t SHAPE_CACHE_MAX_GLYPHS = 1'000'000;
inline constexpr std::size_t SHAPE_CACHE_MAX_TEXT_BYTES = 65'536;
inline constexpr std::size_t SHAPE_CACHE_MAX_FEATURES = 64;
inline constexpr std::size_t SHAPE_CACHE_MAX_ENTRY_GLYPHS = 65'536;
inline constexpr std::size_t SHAPE_KEY_MAX_LANGUAGE_BYTES = 128;

struct ShapeKey {
    FontId font_id = 0;
    std::uint32_t size_bits = 0;  // sizes compare by bit pattern
    TextDirection direction = TextDirection::LeftToRight;
    std::string text;
    std::vector<ShapingFeature> features;
    std::optional<std::string> language;  // absent when none or over 128 bytes

    static ShapeKey make(FontId font_id, float size, TextDirection direction, std::string_view text,
                         const std::vector<ShapingFeature>& features,
                         std::optional<std::string_view> language);

    std::size_t key_size() const;
    bool operator==(const ShapeKey&) const = default;
};

struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& key) const;
};

class ShapeCache {
  public:
    // A copy of the stored run; one found in the previous generation moves
    // into the current one first.
    std::optional<std::vector<ShapedGlyph>> lookup(const ShapeKey& key);

    // Keeps nothing for an entry over the per-entry bounds.
    void store(ShapeKey key, std::vector<ShapedGlyph> glyphs);

    std::size_t current_entries() const { return current_.entries.size(); }
    std::size_t previous_entries() const { return previous_.entries.size(); }
    std::size_t current_key_bytes() const { return current_.key_bytes; }
    std::size_t current_glyphs() const { return current_.glyphs; }
    bool holds_current(const ShapeKey& key) const { return current_.entries.contains(key); }
    bool holds_previous(const ShapeKey& key) const { return previous_.entries.contains(key); }

  private:
    struct Generation {
        std::unordered_map<ShapeKey, std::vector<ShapedGlyph>, ShapeKeyHash> entries;
        std::size_t key_bytes = 0;
        std::size_t glyphs = 0;
    };

    void insert_current(ShapeKey key, std::vector<ShapedGlyph> glyphs);

    Generation current_;
    Generation previous_;
    bool in_use_ = false;
};

}  // namespace ooxml_text
