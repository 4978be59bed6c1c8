/*
 * Shapes text with the DejaVu Sans face through FontStore::shape_text and checks advances, cluster
 * order and the shape cache behind it. The fixture registers the face for each test and skips the
 * test when the font file is absent. The shape helper records a failure and returns an empty
 * vector, so a test can go on. Each request that differs in text, size, direction, features or
 * language gets its own cache entry. Texts over 65,536 bytes are shaped but not cached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ooxml_text/fonts/font_store.hpp"
#include "ooxml_text/fonts/shaping_features.hpp"
#include "ooxml_text_fonts/font_files.hpp"

namespace {

using ooxml_text::FontId;
using ooxml_text::FontStore;
using ooxml_text::ShapedGlyph;
using ooxml_text::ShapingFeature;
using ooxml_text::SpacingCharClass;
using ooxml_text::TextDirection;

constexpr auto LTR = TextDirection::LeftToRight;
constexpr auto RTL = TextDirection::RightToLeft;

class TextShaping : public ::testing::Test {
  protected:
    void SetUp() override {
        auto dejavu = font_files::read(font_files::DEJAVU_SANS);
        if (!dejavu)
            GTEST_SKIP() << font_files::DEJAVU_SANS
                         << " is absent (Debian package fonts-dejavu-core)";
        // When the file is absent, GTEST_SKIP in SetUp keeps the test body from running, so id is
        // only used once a face is registered.
        id = *store.register_face(*dejavu);
    }
    std::vector<ShapedGlyph> shape(std::string_view text, float size = 12.0f,
                                   TextDirection direction = LTR,
                                   const std::vector<ShapingFeature>& features = {},
                                   std::optional<std::string_view> language = std::nullopt) {
        auto shaped = store.shape_text(id, text, size, features, direction, language);
        EXPECT_TRUE(shaped) << shaped.error().message();
        return shaped ? *shaped : std::vector<ShapedGlyph>{};
    }
    // Counts only the cache's current generation.
    std::size_t entries() const { return store.shape_cache().current_entries(); }

    FontStore store;
    FontId id = 0;
};

TEST_F(TextShaping, ScalesFontUnitsToTheRequestedSize) {
    // At 2048 the advance equals the face's font units. At 12 it scales to 1255 × 12 / 2048 ≈
    // 7.35.
    auto at_em = shape("abc", 2048.0f);  // one unit per font unit
    ASSERT_EQ(at_em.size(), 3u);
    EXPECT_EQ(at_em[0].x_advance, 1255.0f);  // DejaVu Sans "a"
    auto at_twelve = shape("abc", 12.0f);
    EXPECT_FLOAT_EQ(at_twelve[0].x_advance, 1255.0f * 12.0f / 2048.0f);
    std::vector<std::uint32_t> clusters;
    for (const auto& glyph : at_twelve) clusters.push_back(glyph.cluster);
    // Clusters are byte offsets into the UTF-8 text, one byte per Latin letter.
    EXPECT_EQ(clusters, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(TextShaping, RightToLeftRunsEndWithTheirFirstCluster) {
    // Each Hebrew letter is two UTF-8 bytes, so the clusters are 0, 2, 4 and 6. Right-to-left
    // output begins with the last letter's 6.
    auto hebrew = shape("\u05E9\u05DC\u05D5\u05DD", 12.0f, RTL);
    ASSERT_EQ(hebrew.size(), 4u);
    EXPECT_EQ(hebrew.front().cluster, 6u);
    EXPECT_EQ(hebrew.back().cluster, 0u);
    auto latin = shape("ab", 12.0f, LTR);
    EXPECT_LT(latin.front().cluster, latin.back().cluster);
}

TEST_F(TextShaping, KerningCanBeSwitchedOff) {
    // default_shaping_features(true) adds nothing and leaves kerning on. false adds kern with
    // value 0 to switch it off.
    auto kerned = shape("AV", 2048.0f, LTR, ooxml_text::default_shaping_features(true));
    auto plain = shape("AV", 2048.0f, LTR, ooxml_text::default_shaping_features(false));
    ASSERT_EQ(kerned.size(), 2u);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_LT(kerned[0].x_advance, plain[0].x_advance);
    EXPECT_TRUE(ooxml_text::default_shaping_features(true).empty());
    EXPECT_EQ(ooxml_text::default_shaping_features(false),
              (std::vector<ShapingFeature>{{{'k', 'e', 'r', 'n'}, 0}}));
}

TEST_F(TextShaping, EveryDistinctRequestIsItsOwnCacheEntry) {
    auto first = shape("word", 12.0f);
    EXPECT_EQ(entries(), 1u);
    EXPECT_EQ(shape("word", 12.0f), first);
    EXPECT_EQ(entries(), 1u) << "a repeat is answered from the cache";
    // 12.000001f is a different float from 12.0f, so it makes a distinct key.
    shape("word", 12.000001f);
    shape("word", 12.0f, RTL);
    shape("word", 12.0f, LTR, ooxml_text::default_shaping_features(false));
    EXPECT_EQ(entries(), 4u);

    // EN and en are two entries, taking the count from 4 to 6, yet here they shape the same.
    EXPECT_EQ(shape("word", 12.0f, LTR, {}, "EN"), shape("word", 12.0f, LTR, {}, "en"));
    EXPECT_EQ(entries(), 6u);
    // A 129-byte language is dropped, so this request matches the first one's key.
    shape("word", 12.0f, LTR, {}, std::string(129, 'a'));
    EXPECT_EQ(entries(), 6u) << "an over-long language is no language";
    // An empty language is a key of its own, apart from no language, yet it gives the same glyphs.
    EXPECT_EQ(shape("word", 12.0f, LTR, {}, ""), first);
    EXPECT_EQ(entries(), 7u);

    // Empty text shapes to no glyphs but still takes an entry.
    EXPECT_TRUE(shape("").empty());
    EXPECT_EQ(entries(), 8u);
}

TEST_F(TextShaping, OnlyTextsUpTo65536BytesAreCached) {
    // 65,536 bytes is the longest text cached. One byte more is still shaped, into 65,537 glyphs,
    // but not stored.
    shape(std::string(65'536, 'a'));
    EXPECT_EQ(entries(), 1u);
    auto long_run = shape(std::string(65'537, 'a'));
    EXPECT_EQ(long_run.size(), 65'537u);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(TextShaping, UnknownFontIdFailsAndCachesNothing) {
    // id + 1 names no registered face, and the failure leaves the cache untouched.
    auto shaped = store.shape_text(id + 1, "abc", 12.0f, {}, LTR, std::nullopt);
    ASSERT_FALSE(shaped);
    EXPECT_EQ(shaped.error().message(), "unknown FontId for this FontStore");
    EXPECT_EQ(entries(), 0u);
    FontStore empty;
    // A store with no faces refuses even id 0.
    EXPECT_FALSE(empty.shape_text(0, "abc", 12.0f, {}, LTR, std::nullopt));
}

TEST_F(TextShaping, MalformedUtf8StillShapes) {
    // 0xFF is never valid UTF-8, and 0xC3 opens a two-byte sequence that b does not continue.
    auto shaped = shape(
        "a\xFF\xC3"
        "b");
    EXPECT_FALSE(shaped.empty());
}

TEST(SpacingCharClass, ClassifiesByRangeThenAlphabetic) {
    struct Case {
        char32_t code_point;
        SpacingCharClass expected;
    };
    // 0x00E9 and 0x05D0 reach the alphabetic test as Letter. 0x0660 is a digit outside ASCII and
    // still Other, 0x3001 is CJK punctuation left as Other, and 0x2FA20 lies just past U+2FA1F,
    // the end of the CJK Compatibility Ideographs Supplement.
    const std::vector<Case> cases = {
        {0x0041, SpacingCharClass::Letter},    {0x0037, SpacingCharClass::Digit},
        {0x00E9, SpacingCharClass::Letter},    {0x00A9, SpacingCharClass::Other},
        {0x4E2D, SpacingCharClass::EastAsian}, {0x3001, SpacingCharClass::Other},
        {0xFF21, SpacingCharClass::EastAsian}, {0x2014, SpacingCharClass::Other},
        {0x05D0, SpacingCharClass::Letter},    {0x0660, SpacingCharClass::Other},
        {0x0020, SpacingCharClass::Other},     {0x20000, SpacingCharClass::EastAsian},
        {0x1E00, SpacingCharClass::Letter},    {0x2FA20, SpacingCharClass::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ooxml_text::spacing_char_class(c.code_point), c.expected)
            << std::hex << static_cast<std::uint32_t>(c.code_point);
}

}  // namespace
