/*
 * Shapes text with HarfBuzz through the store's cache. shape_text keys the cache on every argument
 * and bypasses it for runs over SHAPE_CACHE_MAX_TEXT_BYTES. Only successful results are stored, so
 * an error is computed again on each call. shape_uncached fills a buffer, sets its direction and
 * language, shapes it with the given features, and scales the positions from font units to the
 * requested size.
 */
#include <algorithm>
#include <limits>
#include <string>

#include "ooxml_text/fonts/font_face.hpp"
#include "ooxml_text/fonts/font_store.hpp"
#include "platform/core/ascii_case.hpp"

namespace ooxml_text {
namespace {

constexpr const char* SHAPER_REJECTED = "the text shaper rejected the font bytes";

hb_direction_t shaper_direction(TextDirection direction) {
    return direction == TextDirection::RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR;
}

}  // namespace

std::expected<std::vector<ShapedGlyph>, FontStoreError> FontStore::shape_text(
    FontId id, std::string_view text, float size, const std::vector<ShapingFeature>& features,
    TextDirection direction, std::optional<std::string_view> language) const {
    if (text.size() > SHAPE_CACHE_MAX_TEXT_BYTES)
        return shape_uncached(id, text, size, features, direction, language);
    ShapeKey key = ShapeKey::make(id, size, direction, text, features, language);
    // On a hit, the lookup has also moved the entry into the current generation.
    if (auto cached = shape_cache_.lookup(key)) return std::move(*cached);
    auto glyphs = shape_uncached(id, text, size, features, direction, language);
    // The glyphs are copied into the cache because the same result is also returned.
    if (glyphs) shape_cache_.store(std::move(key), *glyphs);
    return glyphs;
}

std::expected<std::vector<ShapedGlyph>, FontStoreError> FontStore::shape_uncached(
    FontId id, std::string_view text, float size, const std::vector<ShapingFeature>& features,
    TextDirection direction, std::optional<std::string_view> language) const {
    const FontFace* found = face(id);
    if (!found) return std::unexpected(FontStoreError::unknown_font_id());
    if (!found->shaping_font) return std::unexpected(FontStoreError::font_parse(SHAPER_REJECTED));

    // The shaper counts text in int; a longer run would be read as a
    // NUL-terminated string, so it shapes to nothing instead.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::vector<ShapedGlyph>{};

    platform::font::HbBuffer buffer = platform::font::make_shaping_buffer();
    // The whole text is both the buffer's content and the item to shape, starting at offset 0, so
    // clusters are byte offsets into text.
    hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    hb_buffer_set_direction(buffer.get(), shaper_direction(direction));
    const bool apply_language =
        language && !language->empty() && language->size() <= SHAPE_KEY_MAX_LANGUAGE_BYTES;
    if (apply_language) {
        std::string lowered = platform::ascii_lowercase(*language);
        hb_buffer_set_language(buffer.get(), hb_language_from_string(
                                                 lowered.data(), static_cast<int>(lowered.size())));
    }
    // The script comes from the text. Guessing would also fill in the
    // process locale's language, which must not leak into the output.
    hb_buffer_guess_segment_properties(buffer.get());
    // Without a usable language, this replaces whatever the guess filled in, so an empty or
    // over-long language shapes like no language at all.
    if (!apply_language) hb_buffer_set_language(buffer.get(), HB_LANGUAGE_INVALID);

    std::vector<hb_feature_t> shaper_features;
    shaper_features.reserve(features.size());
    for (const auto& feature : features)
        shaper_features.push_back(
            {HB_TAG(feature.tag[0], feature.tag[1], feature.tag[2], feature.tag[3]), feature.value,
             HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    hb_shape(found->shaping_font.get(), buffer.get(), shaper_features.data(),
             static_cast<unsigned>(shaper_features.size()));

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    // Both calls report the same count; the second overwrites the first.
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    const std::uint16_t units = found->metrics.units_per_em;
    // For example, size 12 with 2048 units per em gives a scale of 12/2048, so an advance of 1229
    // units becomes about 7.2. A face with zero units per em yields all-zero positions.
    const float scale = units == 0 ? 0.0f : size / static_cast<float>(units);
    // Only the x advances and x offsets take the face's horizontal_scale; the y offsets use the
    // plain scale.
    const float horizontal = scale * found->horizontal_scale;
    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back({infos[i].codepoint, infos[i].cluster,
                          static_cast<float>(positions[i].x_advance) * horizontal,
                          static_cast<float>(positions[i].x_offset) * horizontal,
                          static_cast<float>(positions[i].y_offset) * scale});
    }
    // The run is reversed only when the first glyph's cluster is below the last glyph's, which
    // means the glyphs are in logical order. A run that already ends with its first cluster, or
    // that has one cluster, is left as it is.
    if (direction == TextDirection::RightToLeft && !glyphs.empty() &&
        glyphs.front().cluster < glyphs.back().cluster)
        std::reverse(glyphs.begin(), glyphs.end());
    return glyphs;
}

}  // namespace ooxml_text
