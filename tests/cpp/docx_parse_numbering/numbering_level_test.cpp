/*
 * Tests read_numbering_level on single w:lvl elements, each built by wrapping some child markup in
 * a w:lvl with a chosen w:ilvl and parsed as word/numbering.xml under default limits. The cases
 * cover the accepted level index range, number formats (including custom zero-padded formats and
 * mc:AlternateContent choices), plain values, indentation, tab stops and the marker's run
 * properties. Every test goes through the same two helpers, so each level is read on its own, with
 * a fresh budget.
 */
#include "docx_parse/numbering/numbering_level.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse {
namespace {

// Each call gets a fresh budget from the shared default limits. A failed parse is recorded as a
// test failure and returns an empty XmlTree, so the caller keeps running.
XmlTree parse(const std::string& xml) {
    static const ParseLimits limits;
    ParseBudget budget(limits);
    auto tree = read_part_tree(xml, "word/numbering.xml", budget);
    EXPECT_TRUE(tree.has_value());
    return tree ? std::move(*tree) : XmlTree{};
}

// Wraps the children in a w:lvl carrying the given w:ilvl, "0" by default. It then reads that
// element as one level, so an empty result means the reader refused the level.
std::optional<ListLevel> level(const std::string& children, const std::string& ilvl = "0") {
    const XmlTree tree = parse(R"(<w:lvl w:ilvl=")" + ilvl + R"(">)" + children + "</w:lvl>");
    return read_numbering_level(*tree.root());
}

TEST(NumberingLevel, IlvlRange) {
    // Index 8 is accepted and 9 is refused. "3x" reads as 3, so a leading number is enough, while
    // a negative index or no w:ilvl at all gives no level.
    EXPECT_EQ(level("", "8")->ilvl, 8);
    EXPECT_EQ(level("", "3x")->ilvl, 3);
    EXPECT_EQ(level("", "9"), std::nullopt);
    EXPECT_EQ(level("", "-1"), std::nullopt);
    const XmlTree tree = parse("<w:lvl/>");
    EXPECT_EQ(read_numbering_level(*tree.root()), std::nullopt);
}

// Wrongly cased, unlisted or directly written values such as "decimalZero3" fall back to decimal.
// A custom format is taken only when its pattern is one of the padded forms: "01" gives
// decimalZero, "001" decimalZero3, "0001, 0002, ..." decimalZero4 and " 000001 " decimalZero5,
// while "1", "010" and a missing w:format stay decimal.
TEST(NumberingLevel, NumberFormat) {
    struct Case {
        std::string children;
        std::string expected;
    };
    // In the AlternateContent cases, a Choice with a usable custom format wins over its Fallback.
    // A Choice holding "a" gives the Fallback's upperLetter, and a w:numFmt written after the
    // AlternateContent gives its own value.
    const Case cases[] = {
        {"", "decimal"},
        {R"(<w:numFmt w:val="lowerRoman"/>)", "lowerRoman"},
        {R"(<w:numFmt w:val="LowerRoman"/>)", "decimal"},
        {R"(<w:numFmt w:val="dollarText"/>)", "decimal"},
        {R"(<w:numFmt w:val="decimalZero3"/>)", "decimal"},
        {R"(<w:numFmt w:val="custom" w:format="01"/>)", "decimalZero"},
        {R"(<w:numFmt w:val="custom" w:format="001"/>)", "decimalZero3"},
        {R"(<w:numFmt w:val="custom" w:format="0001, 0002, ..."/>)", "decimalZero4"},
        {R"(<w:numFmt w:val="custom" w:format=" 000001 "/>)", "decimalZero5"},
        {R"(<w:numFmt w:val="custom" w:format="1"/>)", "decimal"},
        {R"(<w:numFmt w:val="custom" w:format="010"/>)", "decimal"},
        {R"(<w:numFmt w:val="custom"/>)", "decimal"},
        {R"(<mc:AlternateContent><mc:Choice Requires="w14"><w:numFmt w:val="custom" w:format="01"/></mc:Choice>)"
         R"(<mc:Fallback><w:numFmt w:val="decimal"/></mc:Fallback></mc:AlternateContent>)",
         "decimalZero"},
        {R"(<mc:AlternateContent><mc:Choice><w:numFmt w:val="custom" w:format="a"/></mc:Choice>)"
         R"(<mc:Fallback><w:numFmt w:val="upperLetter"/></mc:Fallback></mc:AlternateContent>)",
         "upperLetter"},
        {R"(<mc:AlternateContent><mc:Choice><w:numFmt w:val="bullet"/></mc:Choice></mc:AlternateContent>)"
         R"(<w:numFmt w:val="upperRoman"/>)",
         "upperRoman"},
    };
    // The children are streamed into the failure message, so a failing case names its markup.
    for (const auto& c : cases) EXPECT_EQ(level(c.children)->numFmt, c.expected) << c.children;
}

TEST(NumberingLevel, SimpleValues) {
    // The start may be negative, and lvlText keeps its surrounding spaces. An empty w:isLgl reads
    // as true, and w:legacy with only legacySpace gives legacy true, space 120 and no indent.
    const auto lvl =
        level(R"(<w:start w:val="-2"/><w:lvlJc w:val="center"/><w:suff w:val="space"/>)"
              R"(<w:lvlText w:val=" %1. "/><w:lvlRestart w:val="1"/><w:isLgl/>)"
              R"(<w:legacy w:legacySpace="120"/>)");
    ASSERT_TRUE(lvl.has_value());
    EXPECT_EQ(lvl->start, -2);
    EXPECT_EQ(lvl->lvlJc, "center");
    EXPECT_EQ(lvl->suffix, "space");
    EXPECT_EQ(lvl->lvlText, " %1. ");
    EXPECT_EQ(lvl->lvlRestart, 1);
    EXPECT_EQ(lvl->isLgl, true);
    EXPECT_EQ(lvl->legacy, (LegacyLevel{true, 120, std::nullopt}));
    // With no w:pPr or w:rPr child, both stay empty rather than default-filled.
    EXPECT_EQ(lvl->pPr, std::nullopt);
    EXPECT_EQ(lvl->rPr, std::nullopt);

    // "both" is not kept as a level justification, so lvlJc stays empty.
    EXPECT_EQ(level(R"(<w:lvlJc w:val="both"/>)")->lvlJc, std::nullopt);
    // An explicit w:legacy="0" reads as false, not as absent.
    EXPECT_EQ(level(R"(<w:legacy w:legacy="0"/>)")->legacy->legacy, false);
}

// w:hanging wins over w:firstLine when it is a number and is stored negated: left 720, hanging 360
// gives first line -360 with hangingIndent true. A hanging that is not a number leaves
// hangingIndent unset and takes firstLine 100. w:start gives the left indent when w:left is
// missing or not a number.
TEST(NumberingLevel, Indentation) {
    struct Case {
        std::string ind;
        std::optional<double> left;
        std::optional<double> first_line;
        std::optional<bool> hanging;
    };
    const Case cases[] = {
        {R"(<w:ind w:left="720" w:hanging="360" w:firstLine="100"/>)", 720, -360, true},
        {R"(<w:ind w:left="720" w:hanging="x" w:firstLine="100"/>)", 720, 100, std::nullopt},
        {R"(<w:ind w:start="540"/>)", 540, std::nullopt, std::nullopt},
        {R"(<w:ind w:left="x" w:start="540"/>)", 540, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Each pPr also holds a w:spacing. spaceBefore is still expected to stay empty, as is
        // tabs, since no w:tabs is given.
        const auto lvl = level("<w:pPr>" + c.ind + "<w:spacing w:before=\"1\"/></w:pPr>");
        ASSERT_TRUE(lvl && lvl->pPr) << c.ind;
        EXPECT_EQ(lvl->pPr->indentLeft, c.left) << c.ind;
        EXPECT_EQ(lvl->pPr->indentFirstLine, c.first_line) << c.ind;
        EXPECT_EQ(lvl->pPr->hangingIndent, c.hanging) << c.ind;
        EXPECT_EQ(lvl->pPr->spaceBefore, std::nullopt);
        EXPECT_EQ(lvl->pPr->tabs, std::nullopt);
    }
}

TEST(NumberingLevel, TabStops) {
    // "start" is stored as "left". A tab whose w:pos is not a number, and one with no w:val, are
    // dropped. A leader is kept only when written, so two of the four tabs remain.
    const auto lvl =
        level(R"(<w:pPr><w:tabs><w:tab w:val="start" w:pos="720" w:leader="dash"/>)"
              R"(<w:tab w:val="num" w:pos="x"/><w:tab w:pos="100"/>)"
              R"(<w:tab w:val="decimal" w:pos="1440" w:leader="dot"/></w:tabs></w:pPr>)");
    ASSERT_TRUE(lvl && lvl->pPr && lvl->pPr->tabs);
    const std::vector<TabStop> expected = {{720, "left", std::nullopt}, {1440, "decimal", "dot"}};
    EXPECT_EQ(*lvl->pPr->tabs, expected);

    // A w:tabs whose only tab is dropped gives an empty list, not an absent one.
    const auto empty = level(R"(<w:pPr><w:tabs><w:tab w:pos="1"/></w:tabs></w:pPr>)");
    EXPECT_EQ(empty->pPr->tabs, std::vector<TabStop>{});
}

TEST(NumberingLevel, MarkerRunProperties) {
    // An empty w:ascii is kept as an empty string, while hint "default" is not kept. A color with
    // both w:val and w:themeColor keeps only the theme color. w:b="0" reads as false and an empty
    // w:vanish as true, while underline "single" is expected to leave underline empty.
    const auto lvl = level(
        R"(<w:rPr><w:rFonts w:ascii="" w:hAnsi="Symbol" w:hint="default"/><w:sz w:val="24"/>)"
        R"(<w:color w:val="FF0000" w:themeColor="accent1" w:themeShade="80"/><w:b w:val="0"/>)"
        R"(<w:vanish/><w:u w:val="single"/></w:rPr>)");
    ASSERT_TRUE(lvl && lvl->rPr);
    const TextFormatting& r_pr = *lvl->rPr;
    ASSERT_TRUE(r_pr.fontFamily.has_value());
    EXPECT_EQ(r_pr.fontFamily->ascii, "");
    EXPECT_EQ(r_pr.fontFamily->hAnsi, "Symbol");
    EXPECT_EQ(r_pr.fontFamily->hint, std::nullopt);
    EXPECT_EQ(r_pr.fontSize, 24);
    ASSERT_TRUE(r_pr.color.has_value());
    EXPECT_EQ(r_pr.color->rgb, std::nullopt);
    EXPECT_EQ(r_pr.color->themeColor, "accent1");
    EXPECT_EQ(r_pr.bold, false);
    EXPECT_EQ(r_pr.italic, std::nullopt);
    EXPECT_EQ(r_pr.hidden, true);
    EXPECT_EQ(r_pr.underline, std::nullopt);

    // w:val="auto" drops the theme color and gives a color with only auto_ set.
    const auto automatic =
        level(R"(<w:rPr><w:color w:val="auto" w:themeColor="accent1"/></w:rPr>)");
    ColorValue expected;
    expected.auto_ = true;
    EXPECT_EQ(automatic->rPr->color, expected);
    // An empty w:val gives no color at all.
    EXPECT_EQ(level(R"(<w:rPr><w:color w:val=""/></w:rPr>)")->rPr->color, std::nullopt);
}

TEST(NumberingLevel, MarkerSizeWithAUnitIsHalfPoints) {
    // Sizes with a unit are converted to half-points: "12pt" is 12 × 2 = 24, and "0.5in" is 0.5 ×
    // 72 pt × 2 = 72. A bare number is kept as written, and text that is not a number gives no
    // size.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"24", 24}, {"12pt", 24}, {"0.5in", 72}, {"x", std::nullopt}};
    for (const auto& [written, half_points] : cases) {
        const auto lvl = level(std::string(R"(<w:rPr><w:sz w:val=")") + written + R"("/></w:rPr>)");
        ASSERT_TRUE(lvl && lvl->rPr) << written;
        EXPECT_EQ(lvl->rPr->fontSize, half_points) << written;
    }
}

}  // namespace
}  // namespace docx_parse
