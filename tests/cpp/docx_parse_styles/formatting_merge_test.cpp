/*
 * Tests how a derived formatting layer merges over a base layer for run, paragraph, border,
 * colour, shading and table-style override values. Each case builds the two layers by hand and
 * checks the merged field. Together the cases pin down where a field is replaced whole, where it
 * merges member by member, and where members travel as a pair.
 */
#include "docx_parse/styles/formatting_merge.hpp"

#include <gtest/gtest.h>

#include "docx_parse/styles/style_inheritance.hpp"

namespace docx_parse {
namespace {

ColorValue rgb(std::string value) {
    ColorValue color;
    color.rgb = std::move(value);
    return color;
}

ColorValue automatic() {
    ColorValue color;
    color.auto_ = true;
    return color;
}

// Wraps a colour in otherwise empty run formatting, so the cases differ only in colour.
TextFormatting with_color(std::optional<ColorValue> color) {
    TextFormatting r;
    r.color = std::move(color);
    return r;
}

TEST(MergeTextFormatting, Frame) {
    TextFormatting bold;
    bold.bold = true;
    // A null on either side returns the other side unchanged, and a null on both sides stays null.
    EXPECT_EQ(merge_text_formatting(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(merge_text_formatting(bold, std::nullopt), bold);
    EXPECT_EQ(merge_text_formatting(std::nullopt, bold), bold);
}

TEST(MergeTextFormatting, AutomaticColourDoesNotHideInheritedColour) {
    ColorValue auto_shaded = automatic();
    auto_shaded.themeShade = "80";
    struct Case {
        const char* name;
        std::optional<TextFormatting> base;
        std::optional<TextFormatting> derived;
        std::optional<ColorValue> expected;
    };
    // Plain auto over an inherited colour keeps the inherited one, but auto carrying a shade
    // replaces it. Over base formatting that has no colour, the plain auto is dropped. With no
    // base formatting at all, the derived layer is returned as written, auto included.
    const Case cases[] = {
        {"auto over red keeps red", with_color(rgb("FF0000")), with_color(automatic()),
         rgb("FF0000")},
        {"auto with shade replaces", with_color(rgb("FF0000")), with_color(auto_shaded),
         auto_shaded},
        {"auto over no colour", TextFormatting{}, with_color(automatic()), std::nullopt},
        {"auto over no rPr", std::nullopt, with_color(automatic()), automatic()},
        {"blue over red", with_color(rgb("FF0000")), with_color(rgb("0000FF")), rgb("0000FF")},
    };
    for (const auto& c : cases) {
        auto merged = merge_text_formatting(c.base, c.derived);
        ASSERT_TRUE(merged.has_value()) << c.name;
        EXPECT_EQ(merged->color, c.expected) << c.name;
    }
}

TEST(MergeTextFormatting, UnderlineKeepsInheritedColour) {
    TextFormatting base;
    base.underline = UnderlineValue{"single", rgb("0000FF")};
    TextFormatting derived;
    derived.underline = UnderlineValue{"double", std::nullopt};
    auto merged = merge_text_formatting(base, derived);
    // The derived underline style wins, and its missing colour is taken from the base.
    EXPECT_EQ(merged->underline, (UnderlineValue{"double", rgb("0000FF")}));
}

TEST(MergeTextFormatting, FontSlotsTravelInPairs) {
    TextFormatting base;
    base.fontFamily = FontFamily{};
    base.fontFamily->ascii = "Explicit";
    base.fontFamily->hAnsi = "HAnsi";
    TextFormatting derived;
    derived.fontFamily = FontFamily{};
    derived.fontFamily->asciiTheme = "minorHAnsi";
    // ascii and asciiTheme go together: the derived theme slot clears the base's explicit ascii
    // name. hAnsi, which the derived side leaves untouched, stays.
    auto merged = merge_text_formatting(base, derived);
    ASSERT_TRUE(merged && merged->fontFamily);
    EXPECT_EQ(merged->fontFamily->ascii, std::nullopt);
    EXPECT_EQ(merged->fontFamily->asciiTheme, "minorHAnsi");
    EXPECT_EQ(merged->fontFamily->hAnsi, "HAnsi");
}

TEST(MergeTextFormatting, LanguageAndShadingPerField) {
    TextFormatting base;
    base.language = RunLanguage{"en-US", "ja-JP", std::nullopt};
    base.shading = ShadingProperties{rgb("111111"), rgb("222222"), "clear"};
    TextFormatting derived;
    derived.language = RunLanguage{"de-DE", std::nullopt, std::nullopt};
    ColorValue themed;
    themed.themeColor = "accent1";
    derived.shading = ShadingProperties{std::nullopt, themed, std::nullopt};
    auto merged = merge_text_formatting(base, derived);
    // Language merges per script slot: de-DE replaces en-US, and the unset second slot keeps
    // ja-JP.
    EXPECT_EQ(merged->language, (RunLanguage{"de-DE", "ja-JP", std::nullopt}));
    // Run shading replaces a colour whole: no rgb survives under the theme colour.
    EXPECT_EQ(merged->shading, (ShadingProperties{rgb("111111"), themed, "clear"}));
}

TEST(MergeParagraphFormatting, WholeListsAndPairs) {
    ParagraphFormatting base;
    base.tabs = std::vector<TabStop>{{100, "left", {}}, {200, "left", {}}, {300, "left", {}}};
    base.indentFirstLine = -360;
    base.hangingIndent = true;
    base.autoSpaceDE = true;
    base.numPr = NumberingProperties{4, 1};
    ParagraphFormatting derived;
    derived.tabs = std::vector<TabStop>{{720, "center", {}}};
    derived.indentFirstLine = 240;
    derived.autoSpaceDE = false;
    derived.numPr = NumberingProperties{std::nullopt, 2};
    auto merged = merge_paragraph_formatting(base, derived);
    ASSERT_TRUE(merged.has_value());
    // Tab lists are replaced whole, not merged by position, so the three base stops give way to
    // the single derived stop.
    EXPECT_EQ(merged->tabs, derived.tabs);
    EXPECT_EQ(merged->indentFirstLine, 240);
    // A derived first-line indent of 240 drops the base hanging flag. An explicit false for
    // autoSpaceDE still overrides true. numPr merges per field, taking numId 4 from the base and
    // level 2 from the derived side.
    EXPECT_EQ(merged->hangingIndent, std::nullopt);
    EXPECT_EQ(merged->autoSpaceDE, false);
    EXPECT_EQ(merged->numPr, (NumberingProperties{4, 2}));

    ParagraphFormatting hanging_only;
    hanging_only.hangingIndent = true;
    // A derived hangingIndent with no first-line indent of its own doesn't survive the merge
    // either.
    EXPECT_EQ(merge_paragraph_formatting(derived, hanging_only)->hangingIndent, std::nullopt);
}

TEST(BorderMerges, ParagraphSidesAreReplacedTableSidesMerged) {
    BorderSpec red_top;
    red_top.style = "single";
    red_top.color = rgb("FF0000");
    red_top.size = 4;
    BorderSpec plain_top;
    plain_top.style = "double";
    plain_top.size = 8;

    ParagraphFormatting base;
    base.borders = Borders{};
    base.borders->top = red_top;
    base.borders->left = red_top;
    ParagraphFormatting derived;
    derived.borders = Borders{};
    derived.borders->top = plain_top;
    auto paragraph = merge_paragraph_formatting(base, derived);
    // Paragraph borders replace a whole side, so the derived top loses the base's red colour. The
    // left side, absent on the derived side, stays as it was.
    EXPECT_EQ(paragraph->borders->top, plain_top);
    EXPECT_EQ(paragraph->borders->left, red_top);

    // Table border sets merge inside each side, so the derived double, size-8 top keeps the base's
    // red colour.
    auto table = merge_border_set(base.borders, derived.borders);
    ASSERT_TRUE(table && table->top);
    EXPECT_EQ(table->top->style, "double");
    EXPECT_EQ(table->top->size, 8);
    EXPECT_EQ(table->top->color, rgb("FF0000"));
    EXPECT_EQ(table->left, red_top);
}

TEST(BorderMerges, ColoursMergeFieldByField) {
    ColorValue base = rgb("FF0000");
    base.luminanceModulation = 0.5;
    ColorValue derived;
    derived.themeColor = "accent2";
    derived.alpha = 0.3;
    ColorValue expected = rgb("FF0000");
    expected.themeColor = "accent2";
    expected.luminanceModulation = 0.5;
    // Colour members merge one by one: themeColor comes from the derived value, while rgb and
    // luminanceModulation stay from the base.
    EXPECT_EQ(merge_color(base, derived), expected);

    ShadingProperties shading_base{rgb("111111"), std::nullopt, "clear"};
    ShadingProperties shading_derived{std::nullopt, rgb("222222"), std::nullopt};
    // Shading fields merge one by one, with each missing derived field keeping the base's value. A
    // null derived shading returns the base.
    EXPECT_EQ(merge_shading(shading_base, shading_derived),
              (ShadingProperties{rgb("111111"), rgb("222222"), "clear"}));
    EXPECT_EQ(merge_shading(shading_base, std::nullopt), shading_base);
}

TEST(MergeTableStyleOverrides, BaseOrderThenNewTypes) {
    auto entry = [](std::string type, bool bold) {
        TableStyleOverride o;
        o.type = std::move(type);
        o.rPr = TextFormatting{};
        o.rPr->bold = bold;
        return o;
    };
    const std::vector<TableStyleOverride> base = {entry("firstRow", true),
                                                  entry("band1Horz", true)};
    const std::vector<TableStyleOverride> derived = {
        entry("lastRow", true), entry("firstRow", false), entry("lastRow", false)};
    // Entries keep the base's order, with derived entries of the same type merged in. New types
    // are appended in first-seen order. Repeated derived types fold into one, with the later
    // winning, so lastRow ends up not bold.
    auto merged = merge_table_style_overrides(base, derived);
    ASSERT_TRUE(merged.has_value());
    ASSERT_EQ(merged->size(), 3u);
    EXPECT_EQ((*merged)[0].type, "firstRow");
    EXPECT_EQ((*merged)[0].rPr->bold, false);
    EXPECT_EQ((*merged)[1].type, "band1Horz");
    EXPECT_EQ((*merged)[2].type, "lastRow");
    EXPECT_EQ((*merged)[2].rPr->bold, false);  // both derived entries merge into one
    // A null base returns the derived list as it is.
    EXPECT_EQ(merge_table_style_overrides(std::nullopt, base), base);
}

}  // namespace
}  // namespace docx_parse
