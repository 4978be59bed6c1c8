/*
 * Tests the paragraph property reader in its two forms. read_direct_paragraph_properties reads a
 * paragraph's own pPr; read_paragraph_properties is the style-side reader and leaves out logical
 * start/end indents, explicit-spacing records, frames and mark-run effects, all of which the
 * direct reader keeps. Both readers take only the first child of each name. Elements they do not
 * read are compared through kept, and measures with a unit are converted to twips. A pPr with no
 * children reads as none, while one holding only an empty rPr still gives a record.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "docx_parse/properties/paragraph_properties.hpp"
#include "docx_parse_properties/xml_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::kept;

using tdx_test::parse_fragment;

// The second argument is passed as null throughout these tests.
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
    // hanging is stored as a negative firstLine plus a flag and wins over firstLine when it can be
    // read, so firstLine 720 with hanging 360 reads as -360. An unreadable hanging leaves
    // firstLine as written.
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
    // The chars forms follow the same rule: hangingChars 50 overrides firstLineChars 100 and reads
    // as -50.
    EXPECT_EQ(chars->indentFirstLineChars, -50);
    EXPECT_EQ(chars->hangingIndentChars, true);
}

TEST(ParagraphIndents, LogicalIndentsOnlyOnTheDirectReader) {
    // The style-side reader ignores start, and with nothing else read the record is absent.
    EXPECT_EQ(style_side(R"(<w:ind w:start="720"/>)"), std::nullopt);
    EXPECT_EQ(direct(R"(<w:ind w:start="720" w:end="100"/>)")->indentLeft, 720);
    EXPECT_EQ(direct(R"(<w:ind w:start="720" w:end="100"/>)")->indentRight, 100);
    // left wins over start when both are written.
    EXPECT_EQ(direct(R"(<w:ind w:left="360" w:start="720"/>)")->indentLeft, 360);
}

TEST(ParagraphSpacing, ExplicitSidesAndAutospacing) {
    auto lines = direct(R"(<w:spacing w:beforeLines="100"/>)");
    // beforeLines sets the first explicit flag and leaves the second unset; line with lineRule
    // gives no explicit-spacing record.
    EXPECT_EQ(lines->spacingExplicit, (SpacingExplicit{true, std::nullopt}));
    EXPECT_EQ(direct(R"(<w:spacing w:line="276" w:lineRule="auto"/>)")->spacingExplicit,
              std::nullopt);
    EXPECT_EQ(style_side(R"(<w:spacing w:before="120"/>)")->spacingExplicit, std::nullopt);

    struct Case {
        const char* value;
        std::optional<bool> expected;
    };
    // 1 and true read as true, while an empty value leaves beforeAutospacing absent.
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
    // A clear stop is still returned as a stop, in its written place.
    auto clear = direct(R"(<w:tabs><w:tab w:val="clear" w:pos="1440"/>
                           <w:tab w:val="right" w:pos="9000" w:leader="dot"/></w:tabs>)");
    ASSERT_TRUE(clear && clear->tabs);
    EXPECT_EQ(*clear->tabs, (std::vector<TabStop>{{1440, "clear", std::nullopt, {}},
                                                  {9000, "right", "dot", {}}}));
}

// A position with a unit is the measure it names and is kept as written;
// an unreadable one reads as its leading number, as it always did.
TEST(ParagraphTabs, PositionsWithUnits) {
    struct Case {
        std::string_view pos;
        std::optional<double> position;  // nothing: no stop
        bool kept;
    };
    // 467.50pt is 467.5 × 20 = 9350 and 2.54cm is one inch, 1440. A bare number is not kept, 1xx
    // reads as 1 and keeps its text, and text with no leading number gives no stop.
    const Case cases[] = {
        {"1in", 1440, true},  {"467.50pt", 9350, true}, {"2.54cm", 1440, true},
        {"-0.5in", -720, true}, {"720", 720, false},     {"1xx", 1, true},
        {"in", std::nullopt, false}, {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        const std::string xml =
            R"(<w:tabs><w:tab w:val="left" w:pos=")" + std::string(c.pos) + R"("/></w:tabs>)";
        const auto f = direct(xml);
        ASSERT_TRUE(f);
        if (!c.position) {
            EXPECT_FALSE(f->tabs);
            continue;
        }
        ASSERT_TRUE(f->tabs && f->tabs->size() == 1);
        const TabStop& stop = f->tabs->front();
        EXPECT_EQ(stop.position, *c.position);
        if (c.kept)
            EXPECT_EQ(stop.keptAttributes,
                      (std::vector<RawAttribute>{{"w:pos", std::string(c.pos)}}));
        else
            EXPECT_FALSE(stop.keptAttributes);
    }
}

TEST(ParagraphMeasures, UniversalMeasuresAreTwips) {
    // before 12pt becomes 240 and after 0.5in becomes 720. hanging 2pt becomes firstLine -40,
    // frame width 1cm rounds to 567, and frame x -1in gives -1440.
    const auto f = direct(R"(<w:spacing w:before="12pt" w:after="0.5in" w:line="240"/>)"
                          R"(<w:ind w:left="1in" w:hanging="2pt" w:right="1.5"/>)"
                          R"(<w:framePr w:w="1cm" w:x="-1in" w:y="72pt"/>)");
    ASSERT_TRUE(f && f->frame);
    EXPECT_EQ(f->spaceBefore, 240);
    EXPECT_EQ(f->spaceAfter, 720);
    EXPECT_EQ(f->lineSpacing, 240);
    EXPECT_EQ(f->indentLeft, 1440);
    EXPECT_EQ(f->indentFirstLine, -40);
    EXPECT_EQ(f->indentRight, 1);  // a bare fraction keeps its leading number
    EXPECT_EQ(f->frame->width, 567);
    EXPECT_EQ(f->frame->x, -1440);
    EXPECT_EQ(f->frame->y, 1440);
}

TEST(ParagraphProperties, BordersFrameNumberingAndPresence) {
    // insideH is not a paragraph border side, so the whole pBdr is kept as written.
    EXPECT_EQ(kept(direct(R"(<w:pBdr><w:insideH w:val="single"/></w:pBdr>)")),
              (std::vector<std::string>{R"(<w:pBdr><w:insideH w:val="single"/></w:pBdr>)"}));
    auto borders = direct(R"(<w:pBdr><w:between w:val="single"/><w:bar/></w:pBdr>)")->borders;
    ASSERT_TRUE(borders);
    EXPECT_EQ(borders->between->style, "single");
    // In a paragraph border set, a bare side reads with style none.
    EXPECT_EQ(borders->bar->style, "none");

    // hAnchor is compared exactly, so "Page" with a capital sends the frame back as written.
    EXPECT_EQ(kept(direct(R"(<w:framePr w:hAnchor="Page"/>)")),
              (std::vector<std::string>{R"(<w:framePr w:hAnchor="Page"/>)"}));
    auto frame = direct(R"(<w:framePr w:w="2000" w:hAnchor="page" w:wrap="around"/>)")->frame;
    // Only width, hAnchor and wrap are written, and every other frame field stays unset.
    EXPECT_EQ(frame, (ParagraphFrame{2000, {}, "page", {}, {}, {}, {}, {}, "around"}));
    EXPECT_EQ(style_side(R"(<w:framePr w:w="2000"/>)"), std::nullopt);

    // numPr without a numId still gives a record with level 1, while an empty numPr is kept as
    // written instead.
    EXPECT_EQ(direct(R"(<w:numPr><w:ilvl w:val="1"/></w:numPr>)")->numPr,
              (NumberingProperties{std::nullopt, 1}));
    EXPECT_EQ(kept(direct(R"(<w:numPr/>)")), (std::vector<std::string>{"<w:numPr/>"}));

    // An empty rPr is enough for a record with both readers; no children at all give none.
    EXPECT_EQ(direct(R"(<w:rPr/>)"), ParagraphFormatting{});
    EXPECT_EQ(style_side(R"(<w:rPr/>)"), ParagraphFormatting{});
    EXPECT_EQ(direct(""), std::nullopt);
    EXPECT_EQ(direct(R"(<w:jc w:val="both"/>)")->alignment, "both");
}

// A name is read from its first child alone, even when that one gives
// nothing; later children of a read name are dropped, and children of other
// names stay in their place.
TEST(ParagraphProperties, OnlyTheFirstChildOfANameCounts) {
    // The first jc gives center, the first keepNext gives off and the first spacing gives 10. The
    // first pBdr is empty, so no borders are read even though a later pBdr has a side.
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
    // The empty first pBdr gave nothing, so it is kept as written beside the unknown elements.
    EXPECT_EQ(kept(direct(repeated)),
              (std::vector<std::string>{"<w14:custom/>", "<w:pBdr/>", R"(<w:other w:val="1"/>)"}));
    // A first pStyle with no value hides the valid second one, so there is nothing to read.
    EXPECT_EQ(direct(R"(<w:pStyle/><w:pStyle w:val="Title"/>)"), std::nullopt);
}

TEST(ParagraphProperties, MarkRunPropertiesCarryEffectsOnlyOnTheDirectReader) {
    // w14 effects in the mark run are read only by the direct reader, while bold is read by both.
    const char* mark = R"(<w:rPr><w:b/><w14:glow w14:rad="12700"/></w:rPr>)";
    EXPECT_TRUE(direct(mark)->runProperties->modernEffects);
    EXPECT_FALSE(style_side(mark)->runProperties->modernEffects);
    EXPECT_EQ(style_side(mark)->runProperties->bold, true);
}

}  // namespace
}  // namespace docx_parse
