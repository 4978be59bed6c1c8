#include <gtest/gtest.h>

#include <cmath>

#include "docx_parse/properties/paragraph_properties.hpp"
#include "docx_parse_properties/xml_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::kept;

using tdx_test::parse_fragment;

std::optional<ParagraphFormatting> direct(std::string_view inner) {
    auto fixture = parse_fragment("w:pPr", inner);
    return read_direct_paragraph_properties(fixture.root(), nullptr);
}

std::optional<ParagraphFormatting> style_side(std::string_view inner) {
    auto fixture = parse_fragment("w:pPr", inner);
    return read_paragraph_properties(&fixture.root(), nullptr);
}

TEST(ParagraphIndents, FirstLineAndHanging) {
    struct Case {
        const char* ind;
        std::optional<double> first_line;
        std::optional<bool> hanging;
    };
    const Case cases[] = {
        {R"(<w:ind w:firstLine="720"/>)", 720, std::nullopt},
        {R"(<w:ind w:firstLine="720" w:hanging="360"/>)", -360, true},
        {R"(<w:ind w:hanging="0"/>)", -0.0, true},
        {R"(<w:ind w:firstLine="240" w:hanging="x"/>)", 240, std::nullopt},
    };
    for (const auto& c : cases) {
        auto f = direct(c.ind);
        ASSERT_TRUE(f) << c.ind;
        EXPECT_EQ(f->indentFirstLine, c.first_line) << c.ind;
        EXPECT_EQ(f->hangingIndent, c.hanging) << c.ind;
    }
    // A hanging 0 keeps its sign, so writers can tell it from firstLine 0.
    EXPECT_TRUE(std::signbit(*direct(R"(<w:ind w:hanging="0"/>)")->indentFirstLine));
    auto chars = direct(R"(<w:ind w:firstLineChars="100" w:hangingChars="50"/>)");
    EXPECT_EQ(chars->indentFirstLineChars, -50);
    EXPECT_EQ(chars->hangingIndentChars, true);
}

TEST(ParagraphIndents, LogicalIndentsOnlyOnTheDirectReader) {
    EXPECT_EQ(style_side(R"(<w:ind w:start="720"/>)"), std::nullopt);
    EXPECT_EQ(direct(R"(<w:ind w:start="720" w:end="100"/>)")->indentLeft, 720);
    EXPECT_EQ(direct(R"(<w:ind w:start="720" w:end="100"/>)")->indentRight, 100);
    EXPECT_EQ(direct(R"(<w:ind w:left="360" w:start="720"/>)")->indentLeft, 360);
}

TEST(ParagraphSpacing, ExplicitSidesAndAutospacing) {
    auto lines = direct(R"(<w:spacing w:beforeLines="100"/>)");
    EXPECT_EQ(lines->spacingExplicit, (SpacingExplicit{true, std::nullopt}));
    EXPECT_EQ(direct(R"(<w:spacing w:line="276" w:lineRule="auto"/>)")->spacingExplicit,
              std::nullopt);
    EXPECT_EQ(style_side(R"(<w:spacing w:before="120"/>)")->spacingExplicit, std::nullopt);

    struct Case {
        const char* value;
        std::optional<bool> expected;
    };
    const Case cases[] = {{"on", false}, {"1", true}, {"true", true}, {"", std::nullopt}};
    for (const auto& c : cases) {
        std::string xml =
            std::string(R"(<w:spacing w:after="0" w:beforeAutospacing=")") + c.value + "\"/>";
        EXPECT_EQ(direct(xml)->beforeAutospacing, c.expected) << c.value;
    }
}

TEST(ParagraphTabs, StopsAndPresence) {
    auto unreadable = direct(R"(<w:tabs><w:tab w:val="left"/></w:tabs>)");
    ASSERT_TRUE(unreadable);  // still present, every field absent
    EXPECT_EQ(*unreadable, ParagraphFormatting{});
    auto clear = direct(R"(<w:tabs><w:tab w:val="clear" w:pos="1440"/>
                           <w:tab w:val="right" w:pos="9000" w:leader="dot"/></w:tabs>)");
    ASSERT_TRUE(clear && clear->tabs);
    EXPECT_EQ(*clear->tabs,
              (std::vector<TabStop>{{1440, "clear", std::nullopt}, {9000, "right", "dot"}}));
}

TEST(ParagraphProperties, BordersFrameNumberingAndPresence) {
    EXPECT_EQ(kept(direct(R"(<w:pBdr><w:insideH w:val="single"/></w:pBdr>)")),
              (std::vector<std::string>{R"(<w:pBdr><w:insideH w:val="single"/></w:pBdr>)"}));
    auto borders = direct(R"(<w:pBdr><w:between w:val="single"/><w:bar/></w:pBdr>)")->borders;
    ASSERT_TRUE(borders);
    EXPECT_EQ(borders->between->style, "single");
    EXPECT_EQ(borders->bar->style, "none");

    EXPECT_EQ(kept(direct(R"(<w:framePr w:hAnchor="Page"/>)")),
              (std::vector<std::string>{R"(<w:framePr w:hAnchor="Page"/>)"}));
    auto frame = direct(R"(<w:framePr w:w="2000" w:hAnchor="page" w:wrap="around"/>)")->frame;
    EXPECT_EQ(frame, (ParagraphFrame{2000, {}, "page", {}, {}, {}, {}, {}, "around"}));
    EXPECT_EQ(style_side(R"(<w:framePr w:w="2000"/>)"), std::nullopt);

    EXPECT_EQ(direct(R"(<w:numPr><w:ilvl w:val="1"/></w:numPr>)")->numPr,
              (NumberingProperties{std::nullopt, 1}));
    EXPECT_EQ(kept(direct(R"(<w:numPr/>)")), (std::vector<std::string>{"<w:numPr/>"}));

    EXPECT_EQ(direct(R"(<w:rPr/>)"), ParagraphFormatting{});
    EXPECT_EQ(style_side(R"(<w:rPr/>)"), ParagraphFormatting{});
    EXPECT_EQ(direct(""), std::nullopt);
    EXPECT_EQ(direct(R"(<w:jc w:val="both"/>)")->alignment, "both");
}

// A name is read from its first child alone, even when that one gives
// nothing; later children of a read name are dropped, and children of other
// names stay in their place.
TEST(ParagraphProperties, OnlyTheFirstChildOfANameCounts) {
    const char* repeated =
        R"(<w:jc w:val="center"/><w14:custom/><w:jc w:val="right"/><w:keepNext w:val="0"/>)"
        R"(<w:keepNext/><w:spacing w:before="10"/><w:pBdr/><w:spacing w:before="20"/>)"
        R"(<w:pBdr><w:top w:val="single"/></w:pBdr><w:jc/><w:other w:val="1"/>)";
    for (const auto& f : {direct(repeated), style_side(repeated)}) {
        ASSERT_TRUE(f);
        EXPECT_EQ(f->alignment, "center");
        EXPECT_EQ(f->keepNext, false);
        EXPECT_EQ(f->spaceBefore, 10);
        EXPECT_EQ(f->borders, std::nullopt);
    }
    EXPECT_EQ(kept(direct(repeated)),
              (std::vector<std::string>{"<w14:custom/>", "<w:pBdr/>", R"(<w:other w:val="1"/>)"}));
    EXPECT_EQ(direct(R"(<w:pStyle/><w:pStyle w:val="Title"/>)"), std::nullopt);
}

TEST(ParagraphProperties, MarkRunPropertiesCarryEffectsOnlyOnTheDirectReader) {
    const char* mark = R"(<w:rPr><w:b/><w14:glow w14:rad="12700"/></w:rPr>)";
    EXPECT_TRUE(direct(mark)->runProperties->modernEffects);
    EXPECT_FALSE(style_side(mark)->runProperties->modernEffects);
    EXPECT_EQ(style_side(mark)->runProperties->bold, true);
}

}  // namespace
}  // namespace docx_parse
