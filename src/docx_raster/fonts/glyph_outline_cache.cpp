/*
 * Turns a face's outline commands into a canvas path and caches the result per font and glyph.
 * outline checks the font store binding and looks the key up. On a miss it builds the path,
 * records the key in insertion order, and drops the oldest keys past the cap. A hit does not
 * refresh a key's position.
 */
#include "docx_raster/fonts/glyph_outline_cache.hpp"

#include "docx_raster/fonts/font_refusal.hpp"
#include "platform/core/expected.hpp"

namespace docx_raster {
namespace {

using Kind = ooxml_text::OutlineCommand::Kind;

// The font goes in the upper 32 bits and the glyph id in the lower bits.
std::uint64_t key_of(ooxml_text::FontId font, std::uint32_t glyph_id) {
    return (std::uint64_t{font} << 32) | glyph_id;
}

// The outline as a path; no commands at all is a glyph without outline.
std::expected<std::optional<GlyphOutline>, RasterError> build_outline(
    const ooxml_text::FontStore& store, ooxml_text::FontId font, std::uint16_t glyph_id) {
    const auto commands = TDX_TRY_MAP(store.glyph_outline(font, glyph_id), font_refusal);
    // An empty command list is cached as an empty optional, so a space is never extracted twice.
    if (commands.empty()) return std::nullopt;
    const auto units = TDX_TRY_MAP(store.units_per_em(font), font_refusal);
    // Only x coordinates are scaled by the horizontal factor; y stays in font units.
    const float h = TDX_TRY_MAP(store.horizontal_scale(font), font_refusal);
    platform::canvas::PathBuilder builder;
    for (const auto& c : commands) {
        switch (c.kind) {
            case Kind::Move:
                builder.move_to(c.x * h, c.y);
                break;
            case Kind::Line:
                builder.line_to(c.x * h, c.y);
                break;
            case Kind::Quad:
                builder.quad_to(c.x1 * h, c.y1, c.x * h, c.y);
                break;
            case Kind::Cubic:
                builder.cubic_to(c.x1 * h, c.y1, c.x2 * h, c.y2, c.x * h, c.y);
                break;
            case Kind::Close:
                builder.close();
                break;
        }
    }
    auto path = std::move(builder).finish();
    if (!path)
        return std::unexpected(RasterError::refusal("glyph outline has no drawable commands"));
    return GlyphOutline{std::move(*path), static_cast<float>(units)};
}

}  // namespace

std::expected<const GlyphOutline*, RasterError> GlyphOutlineCache::outline(
    const ooxml_text::FontStore& store, ooxml_text::FontId font, std::uint32_t glyph_id) {
    // Until the first successful build `store_id_` is empty, so any store is accepted. The binding
    // is set only after a build succeeds.
    if (store_id_ && *store_id_ != store.store_id())
        return std::unexpected(RasterError::refusal("glyph cache is bound to another font store"));
    const std::uint64_t key = key_of(font, glyph_id);
    if (const auto hit = entries_.find(key); hit != entries_.end())
        return hit->second ? &*hit->second : nullptr;
    // Checked after the lookup. Ids above 16 bits are never inserted, so they always reach this
    // refusal.
    if (glyph_id > 0xFFFF)
        return std::unexpected(
            RasterError::refusal("glyph id {} exceeds the font outline range", glyph_id));
    auto built = TDX_TRY(build_outline(store, font, static_cast<std::uint16_t>(glyph_id)));
    ++extractions_;
    store_id_ = store.store_id();
    // The lookup above missed, so this emplace always inserts a new entry.
    auto [entry, inserted] = entries_.emplace(key, std::move(built));
    order_.push_back(key);
    const GlyphOutline* result = entry->second ? &*entry->second : nullptr;
    while (order_.size() > GLYPH_OUTLINE_CACHE_MAX_ENTRIES) {
        entries_.erase(order_.front());
        order_.pop_front();
    }
    // The new entry is the youngest, never evicted here, so `result` holds.
    return result;
}

}  // namespace docx_raster
