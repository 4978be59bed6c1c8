// The Document's glyph outlines: each glyph is outlined once while it stays
// among the last 8,192, and the cache serves one font store only.

#include "docx_raster/fonts/glyph_outline_cache.hpp"

#include <gtest/gtest.h>

#include "support/test_fonts.hpp"

namespace docx_raster {
namespace {

// The same DejaVu Sans file is registered twice, so FontIds 0 and 1 have identical glyphs. That
// doubles the distinct keys available to fill the cache.
class GlyphOutlines : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto dejavu = testing_support::font_file(testing_support::DEJAVU_SANS);
        ASSERT_TRUE(store_.register_face(dejavu));
        ASSERT_TRUE(store_.register_face(dejavu));
    }

    ooxml_text::FontStore store_;
    GlyphOutlineCache cache_;
};

TEST_F(GlyphOutlines, RepeatedGlyphIsOutlinedOnceUntilEvicted) {
    constexpr std::uint32_t LETTER_A = 36;
    auto first = cache_.outline(store_, 0, LETTER_A);
    ASSERT_TRUE(first && *first) << first.error().message();
    EXPECT_GT((*first)->units_per_em, 0.0f);
    ASSERT_TRUE(cache_.outline(store_, 0, LETTER_A));
    // extractions counts real outline work; the second call was a hit.
    EXPECT_EQ(cache_.extractions(), 1u);

    // 8,191 others keep it; the 8,192nd pushes it out, first in first out.
    std::uint32_t stored = 0;
    // Font 1 gives glyphs 1–4999 (4,999 entries), then font 0 gives glyphs 1–3193 without LETTER_A
    // (3,192 more). The total is 8,191, so font 0's glyph 4000 is still uncached.
    for (ooxml_text::FontId font : {1u, 0u})
        for (std::uint32_t glyph = 1; glyph < 5000 && stored < 8191; ++glyph) {
            if (font == 0 && glyph == LETTER_A) continue;
            ASSERT_TRUE(cache_.outline(store_, font, glyph)) << font << "/" << glyph;
            ++stored;
        }
    ASSERT_TRUE(cache_.outline(store_, 0, LETTER_A));
    // 1 + 8,191 = 8,192 extractions: letter A was still served from the cache.
    EXPECT_EQ(cache_.extractions(), 8192u);
    // The 8,193rd key evicts the oldest, letter A, so fetching A again extracts it anew, which
    // makes 8,194 while the size stays 8,192.
    ASSERT_TRUE(cache_.outline(store_, 0, 4000));
    ASSERT_TRUE(cache_.outline(store_, 0, LETTER_A));
    EXPECT_EQ(cache_.extractions(), 8194u);
    EXPECT_EQ(cache_.size(), 8192u);
}

TEST_F(GlyphOutlines, SpacesAreRememberedWithoutOutline) {
    constexpr std::uint32_t SPACE = 3;
    auto space = cache_.outline(store_, 0, SPACE);
    ASSERT_TRUE(space);
    // A space succeeds with a null outline, and that null is cached like an outline.
    EXPECT_EQ(*space, nullptr);
    ASSERT_TRUE(cache_.outline(store_, 0, SPACE));
    EXPECT_EQ(cache_.extractions(), 1u);
}

TEST_F(GlyphOutlines, Refusals) {
    // 65536 is refused by the range check before the font is consulted. 65535 passes that check
    // but not this font, an unknown FontId is refused, and no refusal counts as an extraction.
    EXPECT_EQ(cache_.outline(store_, 0, 65536).error().message(),
              "glyph id 65536 exceeds the font outline range");
    EXPECT_EQ(cache_.outline(store_, 0, 65535).error().message(),
              "glyph id 65535 out of range for this font");
    EXPECT_EQ(cache_.outline(store_, 7, 36).error().message(), "unknown FontId for this FontStore");
    EXPECT_EQ(cache_.extractions(), 0u);

    ASSERT_TRUE(cache_.outline(store_, 0, 36));
    ooxml_text::FontStore other;
    // Once the cache has served store_, any other FontStore is refused, even for a glyph that
    // would be valid.
    EXPECT_EQ(cache_.outline(other, 0, 36).error().message(),
              "glyph cache is bound to another font store");
}

}  // namespace
}  // namespace docx_raster
