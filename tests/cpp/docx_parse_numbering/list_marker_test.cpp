/*
 * Checks how list markers are worked out from numbering definitions read out of small numbering
 * XML snippets. Each test first builds NumberingDefinitions through definitions(), which parses a
 * snippet under default parse limits. It then calls render_list_marker, find_numbering_level,
 * find_start_override or marker_font_family on the result. The shared LIST snippet has one
 * abstract list with levels 0, 1 and 3, and three instances: one with a start override, one that
 * replaces a whole level, and one that points at an abstract list that does not exist. Most tests
 * trace lookups through that snippet.
 */
#include "docx_parse/numbering/list_marker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/numbering/numbering_part.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse {
namespace {

// Wraps the children in a numbering root and reads them under one budget shared by both steps. If
// parsing fails, the test is marked failed but an empty set is returned so the test can go on.
NumberingDefinitions definitions(const std::string& children) {
    static const ParseLimits limits;
    ParseBudget budget(limits);
    auto tree =
        read_part_tree("<w:numbering>" + children + "</w:numbering>", "word/numbering.xml", budget);
    EXPECT_TRUE(tree.has_value());
    auto result = read_numbering_part(tree->top_level(), budget);
    EXPECT_TRUE(result.has_value());
    return result ? std::move(*result) : NumberingDefinitions{};
}

// Level 0 has an empty ascii font, hAnsi Arial, size 24, and bold and hidden turned off. Level 2
// is absent. Level 3 has size 0 and vanish with no value. Instance 3 points at abstract list 99,
// which does not exist.
const std::string LIST =
    R"(<w:abstractNum w:abstractNumId="10">)"
    R"(<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/>)"
    R"(<w:suff w:val="space"/><w:rPr><w:rFonts w:ascii="" w:hAnsi="Arial"/><w:sz w:val="24"/>)"
    R"(<w:b w:val="0"/><w:vanish w:val="0"/></w:rPr></w:lvl>)"
    R"x(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/><w:lvlText w:val="%2)"/></w:lvl>)x"
    R"(<w:lvl w:ilvl="3"><w:numFmt w:val="bullet"/><w:rPr><w:sz w:val="0"/><w:vanish/></w:rPr></w:lvl>)"
    R"(</w:abstractNum>)"
    R"(<w:num w:numId="1"><w:abstractNumId w:val="10"/><w:lvlOverride w:ilvl="1"><w:startOverride w:val="5"/></w:lvlOverride></w:num>)"
    R"(<w:num w:numId="2"><w:abstractNumId w:val="10"/><w:lvlOverride w:ilvl="0"><w:lvl w:ilvl="0">)"
    R"x(<w:numFmt w:val="upperRoman"/><w:lvlText w:val="%1)"/></w:lvl></w:lvlOverride></w:num>)x"
    R"(<w:num w:numId="3"><w:abstractNumId w:val="99"/></w:num>)";

TEST(RenderListMarker, NoRendering) {
    const NumberingDefinitions defs = definitions(LIST);
    struct Case {
        std::optional<double> num_id;
        std::optional<double> ilvl;
    };
    // The cases are: no instance 0; no numId; level 9 past the end; a negative level; a fractional
    // level; level 2, which the list lacks; instance 7, which does not exist; and instance 3,
    // whose abstract list is missing.
    const Case cases[] = {{0, 0}, {std::nullopt, 0}, {1, 9}, {1, -1}, {1, 1.5}, {1, 2}, {7, 0},
                          {3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(render_list_marker(c.num_id, c.ilvl, defs), std::nullopt)
            << c.num_id.value_or(-99) << "/" << c.ilvl.value_or(-99);
}

TEST(RenderListMarker, MarkerFromTheAbstractLevel) {
    const NumberingDefinitions defs = definitions(LIST);
    // An absent ilvl renders level 0.
    const auto rendering = render_list_marker(1, std::nullopt, defs);
    ASSERT_TRUE(rendering.has_value());
    // The marker is the raw level text, with placeholders left unfilled.
    EXPECT_EQ(rendering->marker, "%1.");
    EXPECT_EQ(rendering->level, 0);
    EXPECT_EQ(rendering->numId, 1);
    EXPECT_FALSE(rendering->isBullet);
    EXPECT_EQ(rendering->numFmt, "decimal");
    // The empty ascii font is passed over, so hAnsi gives Arial.
    EXPECT_EQ(rendering->markerFontFamily, "Arial");
    // Size 24 becomes 12, which is half the stored value.
    EXPECT_EQ(rendering->markerFontSize, 12);
    // Bold with value 0 gives false, but vanish with value 0 gives no value at all for
    // markerHidden.
    EXPECT_EQ(rendering->markerBold, false);
    EXPECT_EQ(rendering->markerHidden, std::nullopt);
    EXPECT_EQ(rendering->markerSuffix, "space");
    // levelNumFmts lists the format of each level from 0 up to the rendered one.
    EXPECT_EQ(rendering->levelNumFmts, std::vector<std::string>{"decimal"});
    EXPECT_EQ(rendering->abstractNumId, 10);
    EXPECT_EQ(rendering->startOverride, std::nullopt);
}

TEST(RenderListMarker, StartOverrideWithoutLevel) {
    const NumberingDefinitions defs = definitions(LIST);
    // The level search applies instance 1's start override of 5 to level 1 only; level 0 keeps its
    // own start.
    EXPECT_EQ(find_numbering_level(defs, 1, 1)->start, 5);
    EXPECT_EQ(find_numbering_level(defs, 1, 0)->start, 1);
    const auto rendering = render_list_marker(1, 1, defs);
    ASSERT_TRUE(rendering.has_value());
    EXPECT_EQ(rendering->startOverride, 5);
    EXPECT_EQ(rendering->levelNumFmts, (std::vector<std::string>{"decimal", "lowerLetter"}));
}

TEST(RenderListMarker, OverrideLevelIsUsedWhole) {
    const NumberingDefinitions defs = definitions(LIST);
    const auto rendering = render_list_marker(2, 1, defs);
    ASSERT_TRUE(rendering.has_value());
    // Instance 2's override replaces all of level 0, while level 1 still comes from the abstract
    // list.
    EXPECT_EQ(rendering->levelNumFmts, (std::vector<std::string>{"upperRoman", "lowerLetter"}));
    EXPECT_EQ(render_list_marker(2, 0, defs)->marker, "%1)");
}

TEST(RenderListMarker, MissingMiddleLevelReadsAsDecimal) {
    const NumberingDefinitions defs = definitions(LIST);
    // Level 2 is missing, so its slot in levelNumFmts reads "decimal". Level 3 has no level text,
    // size 0 gives no size, and vanish without a value means hidden.
    const auto rendering = render_list_marker(1, 3, defs);
    ASSERT_TRUE(rendering.has_value());
    EXPECT_TRUE(rendering->isBullet);
    EXPECT_EQ(rendering->marker, "");
    EXPECT_EQ(rendering->markerFontSize, std::nullopt);
    EXPECT_EQ(rendering->markerHidden, true);
    EXPECT_EQ(rendering->levelNumFmts,
              (std::vector<std::string>{"decimal", "lowerLetter", "decimal", "bullet"}));
}

TEST(FindNumberingLevel, LaterInstanceShadowsEarlier) {
    // "5" and "05" both give numId 5. The later instance wins and points at list 2, which has only
    // level 0.
    const NumberingDefinitions defs = definitions(
        R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"/><w:lvl w:ilvl="1"/></w:abstractNum>)"
        R"(<w:abstractNum w:abstractNumId="2"><w:lvl w:ilvl="0"/></w:abstractNum>)"
        R"(<w:num w:numId="5"><w:abstractNumId w:val="1"/></w:num>)"
        R"(<w:num w:numId="05"><w:abstractNumId w:val="2"/></w:num>)");
    EXPECT_TRUE(find_numbering_level(defs, 5, 0).has_value());
    EXPECT_EQ(find_numbering_level(defs, 5, 1), std::nullopt);
}

TEST(FindNumberingLevel, NumberingStyleLink) {
    const NumberingDefinitions defs = definitions(
        R"(<w:abstractNum w:abstractNumId="1"><w:numStyleLink w:val="Outline"/></w:abstractNum>)"
        R"(<w:abstractNum w:abstractNumId="2"><w:styleLink w:val="Outline"/></w:abstractNum>)"
        R"(<w:abstractNum w:abstractNumId="3"><w:styleLink w:val="Outline"/>)"
        R"(<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="upperLetter"/></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="1"/><w:lvlOverride w:ilvl="0">)"
        R"(<w:startOverride w:val="4"/></w:lvlOverride></w:num>)");
    // The link from list 1 leads to list 3's levels: its upperLetter level 0 is found, although
    // list 2 also names the same style.
    const auto level = find_numbering_level(defs, 1, 0);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->numFmt, "upperLetter");
    EXPECT_EQ(level->start, 1);  // the override is not applied across the link
    // The rendered marker still carries instance 1's start override of 4.
    EXPECT_EQ(render_list_marker(1, 0, defs)->startOverride, 4);
}

// Only an override that lands on a level of an existing list restarts it.
TEST(FindStartOverride, OnlyOnALevelTheListHas) {
    // Instance 4 overrides level 2, which list 10 lacks; instance 5 points at list 99, which does
    // not exist.
    const NumberingDefinitions defs = definitions(
        LIST + R"(<w:num w:numId="4"><w:abstractNumId w:val="10"/><w:lvlOverride w:ilvl="2">)"
               R"(<w:startOverride w:val="7"/></w:lvlOverride></w:num>)"
               R"(<w:num w:numId="5"><w:abstractNumId w:val="99"/><w:lvlOverride w:ilvl="0">)"
               R"(<w:startOverride w:val="10"/></w:lvlOverride></w:num>)");
    struct Case {
        double num_id;
        double ilvl;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {1, 1, 5},             // the override's level in the list
        {1, 0, std::nullopt},  // a level without an override
        {2, 0, std::nullopt},  // an override giving a whole level but no start
        {4, 2, std::nullopt},  // a level the list lacks
        {5, 0, std::nullopt},  // a missing list
        {7, 0, std::nullopt},  // no such instance
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_start_override(defs, c.num_id, c.ilvl), c.expected)
            << c.num_id << "/" << c.ilvl;
}

// Only ascii and hAnsi count: eastAsia alone gives nothing, hAnsi is used when it is the only one
// set, and ascii wins once it is set.
TEST(MarkerFontFamily, AsciiThenHAnsi) {
    TextFormatting r_pr;
    EXPECT_EQ(marker_font_family(r_pr), std::nullopt);
    r_pr.fontFamily = FontFamily{};
    r_pr.fontFamily->eastAsia = "E";
    EXPECT_EQ(marker_font_family(r_pr), std::nullopt);
    r_pr.fontFamily->hAnsi = "H";
    EXPECT_EQ(marker_font_family(r_pr), "H");
    r_pr.fontFamily->ascii = "A";
    EXPECT_EQ(marker_font_family(r_pr), "A");
}

}  // namespace
}  // namespace docx_parse
