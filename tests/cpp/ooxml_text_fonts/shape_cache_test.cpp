/*
 * Tests a two-generation shape cache keyed by ShapeKey. Stores go into the current generation
 * until a count, key-byte or glyph bound would be passed; then the current generation becomes the
 * previous one, and the new entry starts a fresh current one. A lookup that hits the previous
 * generation moves the entry back into the current one. Entries past per-entry bounds on features
 * or glyphs are not kept, and ShapeKey::make keeps a language only up to 128 bytes.
 */
#include "ooxml_text/fonts/shape_cache.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ooxml_text::ShapeCache;
using ooxml_text::ShapedGlyph;
using ooxml_text::ShapeKey;
using ooxml_text::ShapingFeature;
using ooxml_text::TextDirection;

// Fixes face 0, size 12, left-to-right and no language, so these keys differ only by text and
// features.
ShapeKey key_for(std::string text, std::vector<ShapingFeature> features = {}) {
    return ShapeKey::make(0, 12.0f, TextDirection::LeftToRight, text, features, std::nullopt);
}

// Every glyph is the same ShapedGlyph{7, 0}, so two such vectors compare equal exactly when their
// counts match.
std::vector<ShapedGlyph> glyphs(std::size_t count) {
    return std::vector<ShapedGlyph>(count, ShapedGlyph{7, 0});
}

TEST(ShapeCache, AFullGenerationRotatesAndOldEntriesMoveBackWhenAskedFor) {
    ShapeCache cache;
    for (int i = 0; i < 4096; ++i) cache.store(key_for("run" + std::to_string(i)), glyphs(1));
    EXPECT_EQ(cache.current_entries(), 4096u);
    EXPECT_EQ(cache.previous_entries(), 0u);

    // The 4,097th store finds the current generation full at 4,096 entries, so it rotates before
    // inserting.
    cache.store(key_for("one more"), glyphs(2));
    EXPECT_EQ(cache.current_entries(), 1u);
    EXPECT_EQ(cache.previous_entries(), 4096u);
    EXPECT_EQ(cache.current_glyphs(), 2u);

    // run17 is only in the previous generation. The hit moves it to the current one, which gives 2
    // current and 4,095 previous below.
    auto found = cache.lookup(key_for("run17"));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, glyphs(1));
    EXPECT_TRUE(cache.holds_current(key_for("run17")));
    EXPECT_FALSE(cache.holds_previous(key_for("run17")));
    EXPECT_EQ(cache.current_entries(), 2u);
    EXPECT_EQ(cache.previous_entries(), 4095u);
    EXPECT_FALSE(cache.lookup(key_for("never stored")));
}

TEST(ShapeCache, KeyBytesAndGlyphTotalsRotateBeforeABoundIsPassed) {
    ShapeCache cache;
    const std::string big(65'536, 'x');
    // i % 10 followed by i / 10 makes each of the 128 texts distinct.
    for (int i = 0; i < 128; ++i)
        cache.store(key_for(big + std::to_string(i % 10) + std::to_string(i / 10)), {});
    // Each key holds 65,538 bytes; 128 of them would pass 8 MiB.
    EXPECT_EQ(cache.previous_entries(), 127u);
    // The 128th key would take the total past 8 MiB (8,388,608 bytes), so it alone opens the new
    // generation.
    EXPECT_EQ(cache.current_entries(), 1u);

    ShapeCache by_glyphs;
    by_glyphs.store(key_for("a"), glyphs(65'536));
    // Fifteen runs of 65,536 glyphs make 983,040 in total, which still fits.
    for (int i = 0; i < 14; ++i) by_glyphs.store(key_for(std::to_string(i)), glyphs(65'536));
    EXPECT_EQ(by_glyphs.current_glyphs(), 983'040u);
    // A sixteenth would make 1,048,576, so the cache rotates and this run stands alone in the
    // current generation.
    by_glyphs.store(key_for("c"), glyphs(65'536));
    EXPECT_EQ(by_glyphs.current_entries(), 1u);
    EXPECT_EQ(by_glyphs.previous_entries(), 15u);
}

TEST(ShapeCache, ReplacingAnEntryKeepsTheTotalsExact) {
    ShapeCache cache;
    cache.store(key_for("abc", {{{'k', 'e', 'r', 'n'}, 0}}), glyphs(3));
    // 3 bytes of text; by comparison with key_size below, that leaves 8 for the single kern
    // feature.
    EXPECT_EQ(cache.current_key_bytes(), 11u);
    // An equal key replaces the entry. The glyph total follows the new 5 glyphs rather than adding
    // them to 3.
    cache.store(key_for("abc", {{{'k', 'e', 'r', 'n'}, 0}}), glyphs(5));
    EXPECT_EQ(cache.current_entries(), 1u);
    EXPECT_EQ(cache.current_key_bytes(), 11u);
    EXPECT_EQ(cache.current_glyphs(), 5u);
}

TEST(ShapeCache, EntriesOverThePerEntryBoundsAreNotKept) {
    struct Case {
        const char* name;
        std::size_t features;
        std::size_t glyph_count;
        bool kept;
    };
    // Each bound is tested at its last kept value and at one past it.
    const std::vector<Case> cases = {
        {"64 features", 64, 1, true},
        {"65 features", 65, 1, false},
        {"65,536 glyphs", 0, 65'536, true},
        {"65,537 glyphs", 0, 65'537, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeCache cache;
        auto key = key_for(
            "t", std::vector<ShapingFeature>(c.features, ShapingFeature{{'l', 'i', 'g', 'a'}, 1}));
        cache.store(key, glyphs(c.glyph_count));
        EXPECT_EQ(cache.holds_current(key), c.kept);
    }
}

TEST(ShapeKey, LanguageEntersUnchangedUpTo128Bytes) {
    auto with = [](std::optional<std::string_view> language) {
        return ShapeKey::make(1, 9.5f, TextDirection::RightToLeft, "x", {}, language);
    };
    EXPECT_EQ(with("EN").language, "EN");
    EXPECT_EQ(with("").language, "");
    EXPECT_EQ(with(std::string(128, 'a')).language, std::string(128, 'a'));
    // At 129 bytes the language is dropped, which gives the same key as no language at all.
    EXPECT_EQ(with(std::string(129, 'a')), with(std::nullopt));
    // The language is compared as given, with no case folding.
    EXPECT_NE(with("EN"), with("en"));
    // One text byte plus two language bytes: 1 + 2 = 3.
    EXPECT_EQ(with("de").key_size(), 3u);
}

}  // namespace
