/*
 * Tests read_paragraph over paragraph identity attributes, source ordinals, rendered page breaks,
 * paragraph mark changes and property changes. It also covers bullet marker normalization, list
 * resolution through ListServices and the paragraph count limit. paragraph_of wraps its text in
 * w:body and reads the first w:p at depth 0. The ContentFixture carries the seed for drawn text
 * ids, the limits and the services. Some tests change fixture fields before reading and inspect
 * them afterwards, so one fixture is shared state across several reads. The ParagraphLists fixture
 * installs stub style, marker and numbering-level services.
 */
#include <gtest/gtest.h>

#include "docx_parse/content/paragraph_reader.hpp"
#include "docx_parse_content/content_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::ContentFixture;
using tdx_test::parse_fragment;

// Parses a whole `w:p` (attributes included) inside a body.
Paragraph paragraph_of(std::string_view p, ContentFixture& fixture,
                       RenderedBreaks breaks = RenderedBreaks::Recorded) {
    // A failed read records a non-fatal failure with its message and returns an empty Paragraph so
    // the test can go on.
    auto xml = parse_fragment("w:body", p);
    auto paragraph = read_paragraph(*xml.root().child("w", "p"), fixture.context, 0, breaks);
    EXPECT_TRUE(paragraph) << (paragraph ? "" : paragraph.error().message());
    return paragraph ? std::move(*paragraph) : Paragraph{};
}

Paragraph paragraph_of(std::string_view p) {
    ContentFixture fixture;
    return paragraph_of(p, fixture);
}

// Lists, in order, the attributes the reader did not take into model fields, so a test can see
// which ones were consumed.
std::vector<std::string> attribute_names(const Paragraph& paragraph) {
    std::vector<std::string> names;
    for (const auto& attribute : paragraph.extraAttributes) names.push_back(attribute.name);
    return names;
}

// A w14:paraId up to 7FFFFFFF is kept as written and removed from the extra attributes. 80000000
// is refused: paraId stays absent and the attribute stays among the extras. Under another prefix
// for the same namespace, paraIdAttribute records "x:paraId" even though the value is refused. A
// lone unprefixed paraId is read.
TEST(ParagraphIdentity, ParaIdKeptAsWrittenOrRefused) {
    auto lower = paragraph_of(R"(<w:p w14:paraId="1a2b3c4d" w:rsidR="00A1"/>)");
    EXPECT_EQ(lower.paraId, "1a2b3c4d");
    EXPECT_EQ(lower.paraIdAttribute, std::nullopt);
    EXPECT_EQ(attribute_names(lower), std::vector<std::string>{"w:rsidR"});

    auto largest = paragraph_of(R"(<w:p w14:paraId="7FFFFFFF"/>)");
    EXPECT_EQ(largest.paraId, "7FFFFFFF");

    auto too_large = paragraph_of(R"(<w:p w14:paraId="80000000"/>)");
    EXPECT_EQ(too_large.paraId, std::nullopt);
    EXPECT_EQ(too_large.paraIdAttribute, std::nullopt);
    EXPECT_EQ(attribute_names(too_large), std::vector<std::string>{"w14:paraId"});

    auto other_prefix = paragraph_of(
        std::string(R"(<w:p xmlns:x="http://schemas.microsoft.com/office/word/2010/wordml")") +
        R"( x:paraId="80000000" paraId="00000001"/>)");
    EXPECT_EQ(other_prefix.paraId, std::nullopt);  // the unprefixed one is not tried
    EXPECT_EQ(other_prefix.paraIdAttribute, "x:paraId");

    EXPECT_EQ(paragraph_of(R"(<w:p paraId="0000000A"/>)").paraId, "0000000A");
}

// The seed starts at 1. A valid w14:textId is kept and the seed is untouched; w:textId is
// consumed, since only w:rsidR stays extra. A paragraph with no textId also leaves the seed alone.
TEST(ParagraphIdentity, TextIdKeptOrDrawnFromTheSeed) {
    ContentFixture fixture;
    fixture.seed = 1;
    auto kept = paragraph_of(R"(<w:p w14:textId="7FFFFFFE" w:rsidR="1" w:textId="0"/>)", fixture);
    EXPECT_EQ(kept.textId, "7FFFFFFE");
    EXPECT_EQ(attribute_names(kept), std::vector<std::string>{"w:rsidR"});
    EXPECT_EQ(fixture.seed, 1u);

    auto missing = paragraph_of(R"(<w:p/>)", fixture);
    EXPECT_EQ(missing.textId, std::nullopt);
    EXPECT_EQ(fixture.seed, 1u);

    // xorshift32 of 1 is 0x00042021.
    auto replaced = paragraph_of(R"(<w:p w14:textId="7FFFFFFF"/>)", fixture);
    EXPECT_EQ(replaced.textId, "00042021");
    EXPECT_EQ(fixture.seed, 0x00042021u);

    // From a seed of 0 the xorshift draw stays 0, so an invalid "zz" becomes "00000000".
    ContentFixture zero;
    zero.seed = 0;
    EXPECT_EQ(paragraph_of(R"(<w:p w14:textId="zz"/>)", zero).textId, "00000000");

    // An unprefixed textId is read but still kept among the extra attributes.
    auto unprefixed = paragraph_of(R"(<w:p textId="00000001"/>)");
    EXPECT_EQ(unprefixed.textId, "00000001");
    EXPECT_EQ(attribute_names(unprefixed), std::vector<std::string>{"textId"});
}

TEST(ParagraphIdentity, SourceOrdinalOnlyWhenAsked) {
    // The second constructor argument turns on ordinal recording. The second paragraph of the body
    // gets 1, so counting starts at 0; the default fixture records none.
    ContentFixture recording({}, true);
    auto xml = parse_fragment("w:body", "<w:p/><w:p/>");
    auto second = read_paragraph(*std::next(xml.root().elements().begin()), recording.context, 0,
                                 RenderedBreaks::Recorded);
    EXPECT_EQ(second->sourceOrdinal, 1u);
    EXPECT_EQ(paragraph_of("<w:p/>").sourceOrdinal, std::nullopt);
}

// A page break or lastRenderedPageBreak before any text gives true, text first leaves the value
// unset, and no case yields false. rPr, ins, dir and bdo are looked through. A paragraph-level
// lastRenderedPageBreak alone leaves it unset, but followed by a run whose first child is a plain
// break it gives true.
TEST(RenderedPageBreak, DecidedByWhatComesFirst) {
    struct Case {
        const char* p;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {R"(<w:p><w:r><w:br w:type="page"/><w:t>a</w:t></w:r></w:p>)", true},
        {R"(<w:p><w:r><w:lastRenderedPageBreak/><w:t>a</w:t></w:r></w:p>)", true},
        {R"(<w:p><w:r><w:t>a</w:t><w:br w:type="page"/></w:r></w:p>)", std::nullopt},
        {R"(<w:p/>)", std::nullopt},
        {R"(<w:p><w:ins><w:r><w:rPr/><w:br w:type="page"/></w:r></w:ins></w:p>)", true},
        {R"(<w:p><w:lastRenderedPageBreak/></w:p>)", std::nullopt},
        {R"(<w:p><w:lastRenderedPageBreak/><w:r><w:br/></w:r></w:p>)", true},
        {R"(<w:p><w:dir><w:bdo><w:r><w:br w:type="page"/></w:r></w:bdo></w:dir></w:p>)", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paragraph_of(c.p).renderedPageBreakBefore, c.expected) << c.p;
    // With RenderedBreaks::Ignored the same leading page break is not reported.
    ContentFixture fixture;
    EXPECT_EQ(paragraph_of(cases[0].p, fixture, RenderedBreaks::Ignored).renderedPageBreakBefore,
              std::nullopt);
}

// The mark's insertion keeps id 5 with an empty author. A deletion with no id is dropped. With no
// section reader, the sectPr is kept as raw XML.
TEST(ParagraphMark, InsertionDeletionAndSection) {
    auto p = paragraph_of(
        R"(<w:p><w:pPr><w:rPr><w:ins w:id="5"/><w:del w:author=" B " w:date="d"/></w:rPr>
                     <w:sectPr><w:pgSz w:w="12240"/></w:sectPr></w:pPr></w:p>)");
    EXPECT_EQ(p.pPrIns, (TrackedChangeInfo{5, "", std::nullopt}));
    EXPECT_EQ(p.pPrDel, std::nullopt);  // no id
    ASSERT_TRUE(p.rawSectionPropertiesXml);
    EXPECT_EQ(p.rawSectionPropertiesXml->rfind("<w:sectPr><w:pgSz", 0), 0u);

    // Once a section reader is installed its result is used and no raw XML is kept.
    ContentFixture fixture;
    fixture.context.read_section_properties = [](const platform::xml::XmlElement&) {
        SectionProperties section;
        section.pageWidth = 1;
        return section;
    };
    auto read_section = paragraph_of(R"(<w:p><w:pPr><w:sectPr/></w:pPr></w:p>)", fixture);
    EXPECT_EQ(read_section.sectionProperties->pageWidth, 1);
    EXPECT_EQ(read_section.rawSectionPropertiesXml, std::nullopt);
}

// One pPrChange keeps both sides: previous formatting from the nested pPr and current formatting
// from the enclosing one, plus the change's author.
TEST(ParagraphProperties, ChangesKeepBothSides) {
    auto p = paragraph_of(R"(<w:p><w:pPr><w:jc w:val="center"/>
        <w:pPrChange w:id="3" w:author="A"><w:pPr><w:jc w:val="left"/></w:pPr></w:pPrChange></w:pPr></w:p>)");
    ASSERT_TRUE(p.propertyChanges);
    const auto& change = p.propertyChanges->front();
    EXPECT_EQ(change.previousFormatting->alignment, "left");
    EXPECT_EQ(change.currentFormatting->alignment, "center");
    EXPECT_EQ(change.info.author, "A");
}

// A longer marker keeps only its first character, as "-x" shows "-". Blank, empty and control
// markers fall back to "•". Some characters are mapped to other symbols and others pass through
// unchanged.
TEST(BulletMarkers, Normalised) {
    struct Case {
        const char* marker;
        const char* shown;
    };
    const Case cases[] = {
        {"\xEF\x82\xB7", "•"},  // U+F0B7
        {"o", "○"},
        {"\xC2\xBB", "\xC2\xBB"},  // U+00BB stays
        {" ", "•"},
        {"", "•"},
        {"-x", "-"},
        {"\xC2\xA7", "■"},
        {"\xEF\x83\xBC", "✓"},
        {"\x01", "•"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // decided by its high surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_bullet_marker(c.marker), c.shown) << c.marker;
}

// Lists are resolved through the style sheet and numbering services.
class ParagraphLists : public ::testing::Test {
  protected:
    // find_style knows only "ListBullet" and returns style_pPr, which points at numId 7, level 0.
    // render_list_marker returns a bullet with raw marker bytes, so the tests see the reader's
    // normalization, and numId and level come from its arguments, defaulting to 0.
    // find_numbering_level always returns level_pPr. The lambdas capture this, so they rely on the
    // members living as long as the fixture.
    ParagraphLists() {
        style_pPr.numPr = NumberingProperties{7, 0};
        level_pPr.indentLeft = 720;
        level_pPr.indentFirstLine = -360;
        level_pPr.hangingIndent = true;
        lists.find_style = [this](std::string_view id) -> std::optional<StyleParagraphInfo> {
            if (id == "ListBullet") return StyleParagraphInfo{&style_pPr, std::nullopt};
            return std::nullopt;
        };
        lists.render_list_marker = [](std::optional<double> num_id, std::optional<double> ilvl,
                                      const NumberingDefinitions&) -> std::optional<ListRendering> {
            ListRendering rendering;
            rendering.marker = "\xEF\x82\xB7";
            rendering.isBullet = true;
            rendering.numId = num_id.value_or(0);
            rendering.level = ilvl.value_or(0);
            return rendering;
        };
        lists.find_numbering_level = [this](const NumberingDefinitions&, double, double) {
            ListLevel level;
            level.pPr = level_pPr;
            return std::optional<ListLevel>(level);
        };
        fixture.context.lists = &lists;
        fixture.context.numbering = &numbering;
    }

    ContentFixture fixture;
    ListServices lists;
    NumberingDefinitions numbering;
    ParagraphFormatting style_pPr;
    ParagraphFormatting level_pPr;
};

// Membership from the style copies its numPr into the formatting and records it in numPrFromStyle.
// The marker is normalized and the level's left indent of 720 applies.
TEST_F(ParagraphLists, MembershipFromTheStyle) {
    auto p = paragraph_of(R"(<w:p><w:pPr><w:pStyle w:val="ListBullet"/></w:pPr></w:p>)", fixture);
    EXPECT_EQ(p.formatting->numPr, style_pPr.numPr);
    EXPECT_EQ(p.formatting->numPrFromStyle, style_pPr.numPr);
    ASSERT_TRUE(p.listRendering);
    EXPECT_EQ(p.listRendering->marker, "•");
    EXPECT_EQ(p.listRendering->numId, 7);
    EXPECT_EQ(p.listRendering->indentLeft, 720);

    // The paragraph's own numPr wins: numPrFromStyle stays absent and numId 2 is used.
    auto own = paragraph_of(R"(<w:p><w:pPr><w:pStyle w:val="ListBullet"/>
                       <w:numPr><w:numId w:val="2"/></w:numPr></w:pPr></w:p>)",
                            fixture);
    EXPECT_EQ(own.formatting->numPrFromStyle, std::nullopt);
    EXPECT_EQ(own.listRendering->numId, 2);
}

// An explicit left of 0 overrides the level, so the list's left indent is absent. A firstLine of 0
// does not override it, so the level's -360 and hanging indent stay.
TEST_F(ParagraphLists, OwnIndentsOverrideTheLevel) {
    auto zero_left = paragraph_of(R"(<w:p><w:pPr><w:numPr><w:numId w:val="2"/></w:numPr>
                             <w:ind w:left="0" w:firstLine="0"/></w:pPr></w:p>)",
                                  fixture);
    EXPECT_EQ(zero_left.listRendering->indentLeft, std::nullopt);  // left 0 is an override
    EXPECT_EQ(zero_left.listRendering->indentFirstLine, -360);     // firstLine 0 is not
    EXPECT_EQ(zero_left.listRendering->hangingIndent, true);

    // hanging "-0", with a non-numeric hangingChars, still overrides the first line, while the
    // left indent stays at 720.
    auto hanging = paragraph_of(R"(<w:p><w:pPr><w:numPr><w:numId w:val="2"/></w:numPr>
                           <w:ind w:hanging="-0" w:hangingChars="x"/></w:pPr></w:p>)",
                                fixture);
    EXPECT_EQ(hanging.listRendering->indentFirstLine, std::nullopt);
    EXPECT_EQ(hanging.listRendering->indentLeft, 720);

    // A measure with a unit counts by what it measures: half a point is no zero.
    for (const auto& [written, overrides] :
         {std::pair{"0pt", false}, std::pair{"0.5pt", true}, std::pair{"0.0in", false}}) {
        // "0pt" and "0.0in" count as zero and keep the level's first line; "0.5pt" is non-zero and
        // overrides it.
        auto p = paragraph_of(std::string(R"(<w:p><w:pPr><w:numPr><w:numId w:val="2"/></w:numPr>
                           <w:ind w:firstLine=")") +
                                  written + R"("/></w:pPr></w:p>)",
                              fixture);
        EXPECT_EQ(p.listRendering->indentFirstLine == std::nullopt, overrides) << written;
    }
}

// With a limit of 2, the count lives in the fixture's context across reads, so two reads of the
// same paragraph succeed and the third fails with an error naming the limit and part.
TEST(ParagraphLimits, ParagraphsCountedAtTheLimit) {
    ParseLimits limits;
    limits.paragraphs = 2;
    ContentFixture fixture(limits);
    auto xml = parse_fragment("w:body", "<w:p/>");
    const auto& p = *xml.root().child("w", "p");
    EXPECT_TRUE(read_paragraph(p, fixture.context, 0, RenderedBreaks::Recorded));
    EXPECT_TRUE(read_paragraph(p, fixture.context, 0, RenderedBreaks::Recorded));
    auto third = read_paragraph(p, fixture.context, 0, RenderedBreaks::Recorded);
    ASSERT_FALSE(third);
    EXPECT_EQ(third.error().message(), "resource limit paragraphs exceeded in word/document.xml");
}

}  // namespace
}  // namespace docx_parse
