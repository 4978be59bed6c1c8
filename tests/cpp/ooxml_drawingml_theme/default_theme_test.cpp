/*
 * Checks the built-in theme and the lookups that read it. default_theme supplies fixed color and
 * font schemes and an empty color map. scheme_color reads one color slot from a scheme.
 * resolve_scheme_color_name turns a color name into a hex string, using a theme's color map, then
 * its scheme, then the defaults. resolve_theme_font_ref turns a font reference into a family name.
 * ThemeFonts keeps per-script font overrides in the order they were first set.
 */
#include "ooxml_drawingml/theme/default_theme.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ooxml_drawingml {
namespace {

TEST(DefaultTheme, HoldsOfficeValues) {
    const Theme theme = default_theme();
    EXPECT_EQ(theme.name, "Office Theme");
    EXPECT_EQ(theme.colorScheme.accent1, "4472C4");
    EXPECT_EQ(theme.colorScheme.folHlink, "954F72");
    EXPECT_EQ(theme.fontScheme.majorFont.latin, "Calibri Light");
    EXPECT_EQ(theme.fontScheme.minorFont.latin, "Calibri");
    EXPECT_TRUE(theme.fontScheme.minorFont.ea.empty());
    EXPECT_TRUE(theme.fontScheme.minorFont.fonts.empty());
    // The default theme has no color map entries, so the resolve tests below add their own.
    EXPECT_TRUE(theme.colorMap.empty());
}

// Slot names such as dk1 and long aliases such as text1 or background2 both match. The short alias
// tx1 does not, and matching is case sensitive, so "Accent1" misses.
TEST(SchemeColor, AnswersSlotNamesAndAliasesOnly) {
    ColorScheme scheme = default_color_scheme();
    scheme.dk1 = "1F1F1F";
    EXPECT_EQ(scheme_color(scheme, "dk1"), "1F1F1F");
    EXPECT_EQ(scheme_color(scheme, "text1"), "1F1F1F");
    EXPECT_EQ(scheme_color(scheme, "background2"), "E7E6E6");
    EXPECT_EQ(scheme_color(scheme, "folHlink"), "954F72");
    EXPECT_EQ(scheme_color(scheme, "tx1"), std::nullopt);
    EXPECT_EQ(scheme_color(scheme, "Accent1"), std::nullopt);
}

TEST(ResolveSchemeColorName, FallsBackThroughMapSchemeAndDefaults) {
    Theme empty_dk1 = default_theme();
    empty_dk1.colorScheme.dk1.clear();
    Theme mapped_outside = default_theme();
    mapped_outside.colorScheme.accent1 = "111111";
    mapped_outside.colorMap["accent1"] = "nothing";
    Theme mapped_tx = default_theme();
    mapped_tx.colorScheme.lt1 = "FAFAFA";
    mapped_tx.colorMap["text1"] = "lt1";

    struct Case {
        const Theme* theme;
        std::string name;
        std::string expected;
    };
    // With no theme, the defaults answer. On empty_dk1, "dk1" returns the cleared slot as "", but
    // "tx1" on the same theme ends at 000000. When accent1 is mapped to "nothing", the theme's own
    // 111111 is skipped and the default 4472C4 comes back. For "tx1", the map is read under the
    // key text1, so it reaches lt1 = FAFAFA.
    const Case cases[] = {
        {nullptr, "accent1", "4472C4"},         {nullptr, "background1", "FFFFFF"},
        {nullptr, "phClr", "000000"},           {&empty_dk1, "dk1", ""},
        {&mapped_outside, "accent1", "4472C4"}, {&mapped_tx, "tx1", "FAFAFA"},
        {&empty_dk1, "tx1", "000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolve_scheme_color_name(c.theme, c.name), c.expected) << c.name;
}

TEST(ResolveThemeFontRef, PicksSetAndSlot) {
    Theme theme = default_theme();
    theme.fontScheme.majorFont = ThemeFonts{"Major L", "", "Major CS", {}};
    theme.fontScheme.minorFont = ThemeFonts{"", "Minor EA", "", {}};
    Theme empty_ea = default_theme();

    struct Case {
        const Theme* theme;
        std::string reference;
        std::string expected;
    };
    // The major set has latin and cs but no ea; the minor set has only ea. In short references, an
    // empty slot falls back to the set's latin: "+mj-ea" gives Major L. Past an empty latin, the
    // default family is used. The long name minorEastAsia on an empty ea returns "" with no
    // fallback. Unknown and empty references give Calibri.
    const Case cases[] = {
        {&theme, "", "Calibri"},           {&theme, "+mj-lt", "Major L"},
        {&theme, "++MN-CS", "Calibri"},  // empty cs falls to latin, default Calibri
        {&theme, "+mn-ea", "Minor EA"},    {&theme, "+mj-ea", "Major L"},
        {&theme, "majorHAnsi", "Major L"}, {&theme, "majorAscii", "Major L"},
        {&theme, "majorBidi", "Major CS"}, {&theme, "minorEastAsia", "Minor EA"},
        {&empty_ea, "minorEastAsia", ""},  {&empty_ea, "+mn-ea", "Calibri"},
        {&theme, "xyz", "Calibri"},        {nullptr, "+mj-ea", "Calibri Light"},
        {nullptr, "minorBidi", "Calibri"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolve_theme_font_ref(c.theme, c.reference), c.expected) << c.reference;
}

TEST(ThemeFonts, RepeatedScriptKeepsFirstPlace) {
    ThemeFonts fonts;
    fonts.set_script_font("Jpan", "A");
    fonts.set_script_font("Hang", "B");
    // Setting Jpan a second time overwrites its value in place, so the list stays two long and
    // Jpan stays first.
    fonts.set_script_font("Jpan", "C");
    ASSERT_EQ(fonts.fonts.size(), 2u);
    EXPECT_EQ(fonts.fonts[0].first, "Jpan");
    EXPECT_EQ(fonts.fonts[0].second, "C");
    EXPECT_EQ(*fonts.script_font("Hang"), "B");
}

}  // namespace
}  // namespace ooxml_drawingml
