/*
 * Implements the two-generation shape cache and the key it hashes. lookup and store hold a
 * CacheGuard on in_use_ against nested use, and insert_current does the accounting and the
 * rotation. A rotation drops the whole previous generation, so a run that is not asked for again
 * survives at most two rotations.
 */
#include "ooxml_text/fonts/shape_cache.hpp"

#include <bit>
#include <utility>

#include "ooxml_text/fonts/cache_guard.hpp"
#include "platform/hash/xxh3.hpp"

namespace ooxml_text {

ShapeKey ShapeKey::make(FontId font_id, float size, TextDirection direction, std::string_view text,
                        const std::vector<ShapingFeature>& features,
                        std::optional<std::string_view> language) {
    // Sizes are keyed by bit pattern, so 0.0f and -0.0f are different keys, and a NaN size matches
    // its own bits.
    ShapeKey key{font_id,   std::bit_cast<std::uint32_t>(size),
                 direction, std::string(text),
                 features,  std::nullopt};
    // A language over the bound is left out of the key, matching shape_uncached, which applies no
    // language that long.
    if (language && language->size() <= SHAPE_KEY_MAX_LANGUAGE_BYTES)
        key.language = std::string(*language);
    return key;
}

std::size_t ShapeKey::key_size() const {
    // Counts eight bytes per feature: four tag characters plus a four-byte value.
    return text.size() + (language ? language->size() : 0) + 8 * features.size();
}

std::size_t ShapeKeyHash::operator()(const ShapeKey& key) const {
    // The font id, size and direction seed the hash of the text, and each feature then chains into
    // the previous hash.
    std::uint64_t seed = (std::uint64_t{key.font_id} << 32) ^ key.size_bits ^
                         (std::uint64_t{static_cast<std::uint8_t>(key.direction)} << 60);
    std::uint64_t hash = platform::hash::xxh3_64(key.text, seed);
    for (const auto& feature : key.features) {
        std::string_view tag(feature.tag.data(), feature.tag.size());
        hash = platform::hash::xxh3_64(tag, hash ^ feature.value);
    }
    // The +1 changes the seed, so a present empty language does not hash like an absent one.
    if (key.language) hash = platform::hash::xxh3_64(*key.language, hash + 1);
    return static_cast<std::size_t>(hash);
}

std::optional<std::vector<ShapedGlyph>> ShapeCache::lookup(const ShapeKey& key) {
    CacheGuard guard(in_use_, "nested use of the shape cache");
    if (auto hit = current_.entries.find(key); hit != current_.entries.end()) return hit->second;
    auto node = previous_.entries.extract(key);
    if (node.empty()) return std::nullopt;
    // The copy is taken before the stored glyphs move into the current generation.
    std::vector<ShapedGlyph> copy = node.mapped();
    insert_current(std::move(node.key()), std::move(node.mapped()));
    return copy;
}

void ShapeCache::store(ShapeKey key, std::vector<ShapedGlyph> glyphs) {
    if (key.features.size() > SHAPE_CACHE_MAX_FEATURES ||
        glyphs.size() > SHAPE_CACHE_MAX_ENTRY_GLYPHS)
        return;
    CacheGuard guard(in_use_, "nested use of the shape cache");
    previous_.entries.erase(key);
    insert_current(std::move(key), std::move(glyphs));
}

void ShapeCache::insert_current(ShapeKey key, std::vector<ShapedGlyph> glyphs) {
    const std::size_t key_size = key.key_size();
    // For example, with 4096 entries already present, the size exceeds 4095, so the current
    // generation becomes the previous one and the new entry starts a fresh generation.
    if (current_.entries.size() > SHAPE_CACHE_MAX_ENTRIES - 1 ||
        current_.key_bytes + key_size > SHAPE_CACHE_MAX_KEY_BYTES ||
        current_.glyphs + glyphs.size() > SHAPE_CACHE_MAX_GLYPHS) {
        previous_ = std::move(current_);
        current_ = Generation{};
    }
    if (auto old = current_.entries.find(key); old != current_.entries.end()) {
        std::size_t old_size = old->first.key_size();
        current_.key_bytes -= std::min(current_.key_bytes, old_size);
        current_.glyphs -= std::min(current_.glyphs, old->second.size());
        current_.entries.erase(old);
    }
    current_.key_bytes += key_size;
    current_.glyphs += glyphs.size();
    current_.entries.emplace(std::move(key), std::move(glyphs));
}

}  // namespace ooxml_text
