/*
 * Tests FontStore from registration to glyph lookup. register_face returns either a FontId or a
 * FontStoreError whose kind and detail name the fault. Accepted faces get ids in registration
 * order, and the accessors refuse ids the store never issued. Glyph lookup walks a fallback chain
 * and caches each face's outcome per code point. Font-dependent tests read DejaVu Sans or Roboto
 * through font_files and skip when the file is absent. Damaged variants are built by editing the
 * real font's table directory.
 */
#include "ooxml_text/fonts/font_store.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ooxml_text/fonts/face_key.hpp"
#include "ooxml_text_fonts/font_files.hpp"

namespace {

using ooxml_text::FontId;
using ooxml_text::FontStore;
using ooxml_text::FontStoreError;
using ooxml_text::FontStoreErrorKind;

TEST(FontStoreError, EachKindShowsItsText) {
    struct Case {
        FontStoreError error;
        const char* text;
    };
    const std::vector<Case> cases = {
        {FontStoreError::font_parse("bad magic"), "font parse error: bad magic"},
        {FontStoreError::missing_table("OS/2"), "font is missing required table OS/2"},
        {FontStoreError::unknown_font_id(), "unknown FontId for this FontStore"},
        {FontStoreError::glyph_id_out_of_range(65535), "glyph id 65535 out of range for this font"},
        {FontStoreError::glyph_outline("no contour"), "glyph outline error: no contour"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.text);
}

TEST(FontStore, StoresTakeConsecutiveIds) {
    FontStore first;
    FontStore second;
    // A store built right after another gets the next store id, and a new store holds no faces.
    EXPECT_EQ(second.store_id(), first.store_id() + 1);
    EXPECT_EQ(first.face_count(), 0u);
}

TEST(FaceKey, JoinsLowercasedTrimmedFamilyAndFlags) {
    // The key trims surrounding whitespace, including the tab, and lowercases the family. The
    // second case shows lowercasing reaches beyond ASCII. The two flags follow as 1 or 0, each
    // after a '|'.
    EXPECT_EQ(ooxml_text::make_face_key("  DejaVu Sans\t", true, false), "dejavu sans|1|0");
    EXPECT_EQ(ooxml_text::make_face_key("\u00C9crit", false, true), "\u00E9crit|0|1");
}

TEST(FontStoreRegistration, RefusesBytesThatAreNoUsableFont) {
    auto dejavu = font_files::read(font_files::DEJAVU_SANS);
    if (!dejavu)
        GTEST_SKIP() << font_files::DEJAVU_SANS << " is absent (Debian package fonts-dejavu-core)";
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
        FontStoreErrorKind kind;
        std::string detail;
    };
    // 40 bytes keep the 12-byte header but only part of the directory records.
    std::vector<std::byte> truncated_directory(dejavu->begin(), dejavu->begin() + 40);
    std::vector<std::byte> table_outside = *dejavu;
    // The offset field sits 8 bytes into the record, and 0x7FFFFFF0 points glyf far past the end
    // of the file. The expected detail names the table by its directory index, (record - 12) / 16.
    font_files::put_u32(table_outside, *font_files::table_record(*dejavu, "glyf") + 8, 0x7FFFFFF0);
    // Sixty-four 'a' bytes read as the big-endian format tag 0x61616161. When both hhea and OS/2
    // are gone the error names hhea, so hhea is checked first. A head or OS/2 shortened to 53 or
    // 77 bytes counts as missing, not as a parse error.
    const std::vector<Case> cases = {
        {"empty", {}, FontStoreErrorKind::FontParse, "file too short for a font"},
        {"text", std::vector<std::byte>(64, std::byte{'a'}), FontStoreErrorKind::FontParse,
         "unknown font format 0x61616161"},
        {"truncated directory", truncated_directory, FontStoreErrorKind::FontParse,
         "truncated table directory"},
        {"table outside the file", table_outside, FontStoreErrorKind::FontParse,
         "table " + std::to_string((*font_files::table_record(*dejavu, "glyf") - 12) / 16) +
             " lies outside the file"},
        {"no head", font_files::without_table(*dejavu, "head"), FontStoreErrorKind::MissingTable,
         "head"},
        {"no hhea or OS/2 names hhea first",
         font_files::without_table(font_files::without_table(*dejavu, "OS/2"), "hhea"),
         FontStoreErrorKind::MissingTable, "hhea"},
        {"no OS/2", font_files::without_table(*dejavu, "OS/2"), FontStoreErrorKind::MissingTable,
         "OS/2"},
        {"short OS/2", font_files::with_table_length(*dejavu, "OS/2", 77),
         FontStoreErrorKind::MissingTable, "OS/2"},
        {"short head", font_files::with_table_length(*dejavu, "head", 53),
         FontStoreErrorKind::MissingTable, "head"},
    };
    FontStore store;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto registered = store.register_face(c.bytes);
        ASSERT_FALSE(registered);
        EXPECT_EQ(registered.error().kind, c.kind);
        EXPECT_EQ(registered.error().detail, c.detail);
    }
    // No refusal appended a face.
    EXPECT_EQ(store.face_count(), 0u);
}

TEST(FontStoreRegistration, AppendsFacesWithTheirBytesAndMetrics) {
    auto dejavu = font_files::read(font_files::DEJAVU_SANS);
    if (!dejavu)
        GTEST_SKIP() << font_files::DEJAVU_SANS << " is absent (Debian package fonts-dejavu-core)";
    FontStore store;
    // Registering the same bytes twice gives two faces, 0 and 1, since ids follow registration
    // order. The expected values 2048 units per em and ascender 1901 are DejaVu Sans's own; the
    // horizontal scale is 1.
    EXPECT_EQ(store.register_face(*dejavu), FontId{0});
    EXPECT_EQ(store.register_face(*dejavu), FontId{1});
    EXPECT_EQ(store.units_per_em(1), 2048);
    EXPECT_EQ(store.horizontal_scale(0), 1.0f);
    EXPECT_EQ(store.metrics(0)->ascender, 1901);
    EXPECT_FALSE(*store.is_symbol_face(0));
    ASSERT_TRUE(store.font_bytes(0));
    EXPECT_TRUE(std::ranges::equal(*store.font_bytes(0), *dejavu));
    // Only ids 0 and 1 exist, so id 2 and id 7 come back as unknown_font_id errors.
    EXPECT_EQ(store.font_bytes(2).error(), FontStoreError::unknown_font_id());
    EXPECT_EQ(store.units_per_em(7).error().message(), "unknown FontId for this FontStore");
}

class GlyphLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        auto roboto = font_files::read(font_files::ROBOTO);
        auto dejavu = font_files::read(font_files::DEJAVU_SANS);
        if (!roboto || !dejavu) GTEST_SKIP() << "needs fonts-roboto-unhinted and fonts-dejavu-core";
        roboto_id = *store.register_face(*roboto);
        dejavu_id = *store.register_face(*dejavu);
    }
    FontStore store;
    FontId roboto_id = 0;
    FontId dejavu_id = 0;
};

TEST_F(GlyphLookup, FindsTheFirstFaceOfTheChainWithAGlyph) {
    const std::vector<FontId> chain = {roboto_id, dejavu_id};
    // The store never issued ids 9 and 400, and the walk passes over them.
    const std::vector<FontId> with_strangers = {9, roboto_id, 400, dejavu_id};
    struct Case {
        const char* name;
        const std::vector<FontId>& chain;
        char32_t code_point;
        std::optional<FontId> expected;
    };
    const std::vector<Case> cases = {
        {"first face has it", chain, U'A', roboto_id},
        {"only the second has Hebrew", chain, U'\u05D0', dejavu_id},
        {"nobody has this ideograph", chain, U'\u4E2D', std::nullopt},
        {"ids the store never issued are skipped", with_strangers, U'\u05D0', dejavu_id},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store.glyph_for_char_in_chain(c.chain, c.code_point), c.expected);
    }
    FontStore empty;
    // The same ids mean nothing to an empty store, so the lookup finds no face.
    EXPECT_EQ(empty.glyph_for_char_in_chain(chain, U'A'), std::nullopt);
}

TEST_F(GlyphLookup, RemembersOutcomesIncludingMisses) {
    const std::vector<FontId> chain = {roboto_id, dejavu_id};
    // A miss is cached in every face asked, giving one entry each for U+4E2D. The repeat lookup
    // reads that cached miss. 'A' is found in roboto, so the walk stops there: dejavu's cache
    // keeps its one entry, and asking twice adds no second entry.
    store.glyph_for_char_in_chain(chain, U'\u4E2D');
    EXPECT_EQ(store.glyph_cache_size(roboto_id), 1u);
    EXPECT_EQ(store.glyph_cache_size(dejavu_id), 1u);
    EXPECT_EQ(store.glyph_for_char_in_chain(chain, U'\u4E2D'), std::nullopt);
    EXPECT_EQ(store.glyph_for_char_in_chain(chain, U'A'), roboto_id);
    EXPECT_EQ(store.glyph_for_char_in_chain(chain, U'A'), roboto_id);
    EXPECT_EQ(store.glyph_cache_size(roboto_id), 2u);
    EXPECT_EQ(store.glyph_cache_size(dejavu_id), 1u);
}

TEST_F(GlyphLookup, AFullGlyphCacheIsEmptiedWholeBeforeTheNextEntry) {
    const std::vector<FontId> chain = {roboto_id};
    // Starting at 0x10000 makes every probe a new code point. The loop fills the cache to 8191
    // entries, and one more probe reaches 8192. Re-asking the last code point is a hit and changes
    // nothing. The new code point 'A' then empties the cache before it is stored, leaving 1 entry.
    char32_t next = 0x10000;
    while (store.glyph_cache_size(roboto_id) < 8191) store.glyph_for_char_in_chain(chain, next++);
    store.glyph_for_char_in_chain(chain, next++);
    EXPECT_EQ(store.glyph_cache_size(roboto_id), 8192u);
    store.glyph_for_char_in_chain(chain, next - 1);
    EXPECT_EQ(store.glyph_cache_size(roboto_id), 8192u) << "a hit adds nothing";
    EXPECT_EQ(store.glyph_for_char_in_chain(chain, U'A'), roboto_id);
    EXPECT_EQ(store.glyph_cache_size(roboto_id), 1u);
}

// Faces that one of the parsers refuses still register. Without "loca" the
// outline parser refuses the bytes, so no character maps; without "maxp"
// the shaper finds no glyphs and refuses them.
TEST(FontStoreRegistration, KeepsFacesTheParsersRefuse) {
    auto dejavu = font_files::read(font_files::DEJAVU_SANS);
    if (!dejavu)
        GTEST_SKIP() << font_files::DEJAVU_SANS << " is absent (Debian package fonts-dejavu-core)";
    FontStore store;
    // Both faces register because neither loca nor maxp is among the tables registration demands.
    // no_outlines then maps no character yet still shapes; no_shaping fails to shape.
    auto no_outlines = store.register_face(font_files::without_table(*dejavu, "loca"));
    auto no_shaping = store.register_face(font_files::without_table(*dejavu, "maxp"));
    ASSERT_TRUE(no_outlines) << no_outlines.error().message();
    ASSERT_TRUE(no_shaping) << no_shaping.error().message();

    const std::vector<FontId> chain = {*no_outlines};
    EXPECT_EQ(store.glyph_for_char_in_chain(chain, U'A'), std::nullopt);
    EXPECT_TRUE(store.shape_text(*no_outlines, "A", 12.0f, {},
                                 ooxml_text::TextDirection::LeftToRight, std::nullopt));

    auto shaped = store.shape_text(*no_shaping, "A", 12.0f, {},
                                   ooxml_text::TextDirection::LeftToRight, std::nullopt);
    ASSERT_FALSE(shaped);
    EXPECT_EQ(shaped.error().message(),
              "font parse error: the text shaper rejected the font bytes");
}

}  // namespace
