/*
 * Tests two theme functions. read_theme_part maps a parsed theme part onto a Theme and falls back
 * to the default theme for anything missing or unread. resolve_theme_font_scripts fills empty
 * east-Asian and complex-script typefaces from the script fonts chosen by language tag. theme_of
 * parses raw XML under default limits, and with_colors wraps colour slots in a theme skeleton so
 * each case names only one slot.
 */
#include "docx_parse/package_parts/theme_reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/xml/limited_xml_reader.hpp"
#include "ooxml_drawingml/theme/default_theme.hpp"

namespace docx_parse {
namespace {

// A parse failure is recorded and then gives a value-initialised Theme, so the checks still run.
Theme theme_of(const std::string& xml) {
    static const ParseLimits limits;
    ParseBudget budget(limits);
    auto tree = read_part_tree(xml, "word/theme/theme1.xml", budget);
    EXPECT_TRUE(tree.has_value());
    return tree ? read_theme_part(tree->top_level()) : Theme{};
}

Theme with_colors(const std::string& slots) {
    return theme_of(R"(<a:theme name="T"><a:themeElements><a:clrScheme>)" + slots +
                    "</a:clrScheme></a:themeElements></a:theme>");
}

TEST(ThemeReader, MissingPartGivesTheDefaultTheme) {
    EXPECT_EQ(read_theme_part({}), ooxml_drawingml::default_theme());
}

// A missing name attribute gives "Office Theme", while an empty one stays empty. With no
// themeElements, the colour and font schemes are the defaults.
TEST(ThemeReader, NameWithoutThemeElements) {
    const Theme theme = theme_of(R"(<a:theme name="Mine"/>)");
    EXPECT_EQ(theme.name, "Mine");
    EXPECT_EQ(theme.colorScheme, ooxml_drawingml::default_color_scheme());
    EXPECT_EQ(theme.fontScheme.majorFont, ooxml_drawingml::default_major_font());
    EXPECT_EQ(theme_of("<a:theme/>").name, "Office Theme");
    EXPECT_EQ(theme_of(R"(<a:theme name=""/>)").name, "");
}

TEST(ThemeReader, SchemeColours) {
    struct Case {
        std::string slots;
        std::string ColorScheme::*slot;
        std::string expected;
    };
    // Each case pairs slot XML with a pointer to the member it should set. A system colour takes
    // its lastClr value, and without one falls back to a fixed value for its name. A schemeClr is
    // not followed, and an extLst before the srgbClr leaves the default, as does an empty val. The
    // slot's prefix does not matter, as x:folHlink shows.
    const Case cases[] = {
        {R"(<a:accent1><a:srgbClr val="0A0B0C"/></a:accent1>)", &ColorScheme::accent1, "0A0B0C"},
        {R"(<a:dk1><a:sysClr val="windowText" lastClr="000001"/></a:dk1>)", &ColorScheme::dk1,
         "000001"},
        {R"(<a:dk1><a:sysClr val="highlight"/></a:dk1>)", &ColorScheme::dk1, "0078D7"},
        {R"(<a:dk1><a:sysClr val="infoText"/></a:dk1>)", &ColorScheme::dk1, "000000"},
        {R"(<a:lt2><a:schemeClr val="accent1"/></a:lt2>)", &ColorScheme::lt2, "E7E6E6"},
        {R"(<a:lt1><a:extLst/><a:srgbClr val="123456"/></a:lt1>)", &ColorScheme::lt1, "FFFFFF"},
        {R"(<x:folHlink><a:srgbClr val="ABCDEF"/></x:folHlink>)", &ColorScheme::folHlink, "ABCDEF"},
        {R"(<a:accent2><a:srgbClr val=""/></a:accent2>)", &ColorScheme::accent2, "ED7D31"},
    };
    for (const auto& c : cases) {
        const Theme theme = with_colors(c.slots);
        EXPECT_EQ(theme.colorScheme.*c.slot, c.expected) << c.slots;
    }
    // Setting one slot leaves every other slot at its default.
    const Theme one = with_colors(R"(<a:accent1><a:srgbClr val="0A0B0C"/></a:accent1>)");
    ColorScheme expected = ooxml_drawingml::default_color_scheme();
    expected.accent1 = "0A0B0C";
    EXPECT_EQ(one.colorScheme, expected);
}

TEST(ThemeReader, FontScheme) {
    // An empty ea typeface stays empty, and a script font without a typeface is skipped. A second
    // Jpan entry replaces the first, leaving one entry with J2. The absent major font stays at its
    // default.
    const Theme theme = theme_of(
        R"(<a:theme><a:themeElements><a:fontScheme><a:minorFont><a:latin typeface="Body"/>)"
        R"(<a:ea typeface=""/><a:font script="Jpan" typeface="J1"/><a:font script="Hang"/>)"
        R"(<a:font script="Jpan" typeface="J2"/></a:minorFont></a:fontScheme></a:themeElements></a:theme>)");
    EXPECT_EQ(theme.fontScheme.majorFont, ooxml_drawingml::default_major_font());
    const ThemeFonts& minor = theme.fontScheme.minorFont;
    EXPECT_EQ(minor.latin, "Body");
    EXPECT_EQ(minor.ea, "");
    ASSERT_EQ(minor.fonts.size(), 1u);
    EXPECT_EQ(minor.fonts[0], (std::pair<std::string, std::string>{"Jpan", "J2"}));
}

TEST(ResolveThemeFontScripts, LanguageToScript) {
    struct Case {
        std::optional<std::string> east_asia;
        std::optional<std::string> bidi;
        std::string ea;
        std::string cs;
    };
    // Tags compare without case, so zh-hk and KO-kr match. zh-TW, zh-hk and a zh tag naming Hant
    // pick the Hant font, while zh-CN picks Hans. jp, ur-PK and the one-letter tags match nothing
    // and leave the typeface empty. The east-Asian tag fills ea and the bidi tag fills cs.
    const Case cases[] = {
        {"zh-TW", {}, "Hant font", ""}, {"zh-Hant-CN", {}, "Hant font", ""},
        {"zh-CN", {}, "Hans font", ""}, {"zh-hk", {}, "Hant font", ""},
        {"ja-JP", {}, "Jpan font", ""}, {"jp", {}, "", ""},
        {"KO-kr", {}, "Hang font", ""}, {{}, "ar-SA", "", "Arab font"},
        {{}, "iw-IL", "", "Hebr font"}, {{}, "ur-PK", "", ""},
        {{}, "mr", "", "Deva font"},    {"z", "a", "", ""},
    };
    for (const auto& c : cases) {
        // Every script font gets a name built from its script, so the expected ea and cs show
        // which script was picked.
        Theme theme = ooxml_drawingml::default_theme();
        for (std::string script : {"Hant", "Hans", "Jpan", "Hang", "Arab", "Hebr", "Deva"})
            theme.fontScheme.minorFont.set_script_font(script, script + " font");
        resolve_theme_font_scripts(theme, ThemeFontLanguages{c.east_asia, c.bidi});
        EXPECT_EQ(theme.fontScheme.minorFont.ea, c.ea) << c.east_asia.value_or("-");
        EXPECT_EQ(theme.fontScheme.minorFont.cs, c.cs) << c.bidi.value_or("-");
    }
}

// The major font's own ea stays despite its Jpan entry, and a missing language set leaves the
// fonts as they are.
TEST(ResolveThemeFontScripts, NeverReplacesASetTypeface) {
    Theme theme = ooxml_drawingml::default_theme();
    theme.fontScheme.majorFont.ea = "Own";
    theme.fontScheme.majorFont.set_script_font("Jpan", "Mincho");
    resolve_theme_font_scripts(theme, ThemeFontLanguages{"ja-JP", std::nullopt});
    EXPECT_EQ(theme.fontScheme.majorFont.ea, "Own");
    EXPECT_EQ(theme.fontScheme.minorFont.ea, "");  // no Jpan entry

    resolve_theme_font_scripts(theme, std::nullopt);
    EXPECT_EQ(theme.fontScheme.minorFont.ea, "");
}

}  // namespace
}  // namespace docx_parse
