/*
 * Tests parse_css_font, which reads a CSS font shorthand into a family, a pixel size, bold, italic
 * and small-caps flags, and a face key. It also tests CssFontCache, which is reached through
 * resolve_css_font. Accepted rows check every field, and refused rows check the exact message,
 * which names the first part that failed. The cache tests show that a repeated text shares one
 * parsed font, that failures are never stored, and that storing stops at 256 entries or 65,536 key
 * bytes while lookups still succeed.
 */
#include "docx_raster/fonts/css_font.hpp"

#include <gtest/gtest.h>

#include <string>

namespace docx_raster {
namespace {

TEST(CssFont, AcceptedShorthandsGiveFamilySizeAndFlags) {
    struct Case {
        std::string text;
        std::string family;
        float size;
        bool bold;
        bool italic;
        bool small_caps;
        std::string face_key;
    };
    // The face key is the lower-cased family, then bold and italic as 0 or 1, joined by '|';
    // small-caps is left out of it. A weight of 600 or more is bold (599 is not), and the last
    // weight token wins: "bold 400" is not bold, while "400 bold" is. "oblique" counts as italic.
    // Only the first family in a comma list is kept, and words after the size, even "bold", belong
    // to the family. Quotes are stripped, tabs and non-breaking spaces separate tokens, and
    // "+1.5e1px" reads as 15.
    const Case cases[] = {
        {"italic small-caps 700 14.667px Calibri, sans-serif", "Calibri", 14.667f, true, true, true,
         "calibri|1|1"},
        {"400 12px 'Times New Roman', serif", "Times New Roman", 12.0f, false, false, false,
         "times new roman|0|0"},
        {"400 12px Times New Roman, serif", "Times New Roman", 12.0f, false, false, false,
         "times new roman|0|0"},
        {"bold 400 10px A", "A", 10.0f, false, false, false, "a|0|0"},
        {"400 bold 10px A", "A", 10.0f, true, false, false, "a|1|0"},
        {"600 10px A", "A", 10.0f, true, false, false, "a|1|0"},
        {"599 10px A", "A", 10.0f, false, false, false, "a|0|0"},
        {"+700 10px A", "A", 10.0f, true, false, false, "a|1|0"},
        {"0700 10px A", "A", 10.0f, true, false, false, "a|1|0"},
        {"1 10px A", "A", 10.0f, false, false, false, "a|0|0"},
        {"1000 10px A", "A", 10.0f, true, false, false, "a|1|0"},
        {"bolder oblique normal 10px A", "A", 10.0f, true, true, false, "a|1|1"},
        {"10px bold", "bold", 10.0f, false, false, false, "bold|0|0"},
        {"10px A italic", "A italic", 10.0f, false, false, false, "a italic|0|0"},
        {"12px \"A, B\", serif", "A, B", 12.0f, false, false, false, "a, b|0|0"},
        {"12px 'A \"B', serif", "A \"B", 12.0f, false, false, false, "a \"b|0|0"},
        {"12px \"'A'\"", "A", 12.0f, false, false, false, "a|0|0"},
        {"\t 12px\u00a0 Ä , x", "Ä", 12.0f, false, false, false, "ä|0|0"},
        {"+1.5e1px A", "A", 15.0f, false, false, false, "a|0|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto font = parse_css_font(c.text);
        ASSERT_TRUE(font.has_value()) << font.error().message();
        EXPECT_EQ(font->family, c.family);
        // FLOAT_EQ allows a few units of rounding, because the size comes from decimal text such
        // as 14.667.
        EXPECT_FLOAT_EQ(font->size, c.size);
        EXPECT_EQ(font->bold, c.bold);
        EXPECT_EQ(font->italic, c.italic);
        EXPECT_EQ(font->small_caps, c.small_caps);
        EXPECT_EQ(font->face_key, c.face_key);
    }
}

TEST(CssFont, RefusalsNameTheFirstFault) {
    struct Case {
        std::string text;
        std::string message;
    };
    // These rows fix the order of checks. Text with no lower-case "px" size is refused as a whole
    // shorthand. A bad number before "px" is reported as the size, even when an earlier token is
    // also bad ("bogus 0px A"). Tokens before the size are then judged one by one, which is why
    // "bogus 12px" names the token rather than the missing family. "0" and "1001" fail the 1–1000
    // weight range, while "70000" and "-400" are reported as unknown tokens.
    const Case cases[] = {
        {"0 10px A", "unsupported CSS font weight: 0"},
        {"1001 10px A", "unsupported CSS font weight: 1001"},
        {"70000 10px A", "unsupported CSS font token: 70000"},
        {"-400 10px A", "unsupported CSS font token: -400"},
        {"+ 10px A", "unsupported CSS font token: +"},
        {"- 10px A", "unsupported CSS font token: -"},
        {"++7 10px A", "unsupported CSS font token: ++7"},
        {"Bold 10px A", "unsupported CSS font token: Bold"},
        {"lighter 10px A", "unsupported CSS font token: lighter"},
        {"12pt A", "unsupported CSS font shorthand: 12pt A"},
        {"12PX A", "unsupported CSS font shorthand: 12PX A"},
        {"", "unsupported CSS font shorthand: "},
        {"p A", "unsupported CSS font shorthand: p A"},
        {"px A", "unsupported CSS font size: px"},
        {"0px A", "unsupported CSS font size: 0px"},
        {"-3px A", "unsupported CSS font size: -3px"},
        {"infpx A", "unsupported CSS font size: infpx"},
        {"nanpx A", "unsupported CSS font size: nanpx"},
        {"1e99px A", "unsupported CSS font size: 1e99px"},
        {"0x10px A", "unsupported CSS font size: 0x10px"},
        {"+-3px A", "unsupported CSS font size: +-3px"},
        {"bogus 0px A", "unsupported CSS font size: 0px"},
        {"400 12px", "CSS font shorthand has no family: 400 12px"},
        {"12px , serif", "CSS font shorthand has no family: 12px , serif"},
        {"12px ''", "CSS font shorthand has no family: 12px ''"},
        {"bogus 12px", "unsupported CSS font token: bogus"},
        {"12pt 9px A", "unsupported CSS font token: 12pt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto font = parse_css_font(c.text);
        ASSERT_FALSE(font.has_value());
        EXPECT_EQ(font.error().message(), c.message);
    }
}

TEST(CssFontCache, HitsShareOneParsedFontAndFailuresAreNotStored) {
    CssFontCache cache;
    // Both calls return the same shared pointer, so a hit hands back the stored parse instead of a
    // new one.
    const auto first = resolve_css_font(cache, "700 12px A");
    const auto again = resolve_css_font(cache, "700 12px A");
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->get(), again->get());
    EXPECT_EQ(cache.size(), 1u);

    // The failing text is parsed again on each call and leaves the entry count at 1.
    EXPECT_FALSE(resolve_css_font(cache, "12pt A"));
    EXPECT_EQ(resolve_css_font(cache, "12pt A").error().message(),
              "unsupported CSS font shorthand: 12pt A");
    EXPECT_EQ(cache.size(), 1u);
    // 10 is the length of "700 12px A", so the cache counts the bytes of each stored text key.
    EXPECT_EQ(cache.key_bytes(), 10u);
}

TEST(CssFontCache, StopsStoringAtItsEntryBound) {
    CssFontCache cache;
    // "1px A" through "256px A" fill all 256 entries.
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(resolve_css_font(cache, std::to_string(i + 1) + "px A"));
    ASSERT_EQ(cache.size(), 256u);
    const auto first = resolve_css_font(cache, "257px A");
    const auto second = resolve_css_font(cache, "257px A");
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ((*first)->size, 257.0f);
    // Different pointers show that the 257th text is parsed afresh on each call; a full cache
    // stops storing rather than evicting an old entry.
    EXPECT_NE(first->get(), second->get());
    EXPECT_EQ(cache.size(), 256u);
}

TEST(CssFontCache, StopsStoringAtItsKeyByteBound) {
    CssFontCache cache;
    // 65,530 bytes of keys in one entry; the family pads it out.
    const std::string big = "1px " + std::string(65'530 - 4, 'A');
    ASSERT_TRUE(resolve_css_font(cache, big));
    ASSERT_EQ(cache.key_bytes(), 65'530u);

    // 65,530 + 7 = 65,537 bytes, which would pass the 65,536 bound, so this font resolves but is
    // not stored.
    ASSERT_TRUE(resolve_css_font(cache, "2px BCD"));  // 7 bytes: past the bound
    EXPECT_EQ(cache.size(), 1u);
    // 65,530 + 6 lands exactly on 65,536, which is still allowed.
    ASSERT_TRUE(resolve_css_font(cache, "2px BC"));  // 6 bytes: exactly at it
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.key_bytes(), 65'536u);
}

}  // namespace
}  // namespace docx_raster
