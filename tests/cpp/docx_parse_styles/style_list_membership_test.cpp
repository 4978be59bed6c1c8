/*
 * Checks that a paragraph with no numPr of its own joins a list through its style chain. It also
 * checks that the list rendering combines the numbering level with the style's indent. The test
 * reads a styles part and a numbering part with one budget and wires them into a BlockReadContext.
 * It then reads a one-run paragraph that names the derived style.
 */
#include "docx_parse/content/package_services.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/content/paragraph_reader.hpp"
#include "docx_parse/numbering/numbering_part.hpp"
#include "docx_parse/styles/style_sheet.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse {
namespace {

// On a parse failure, records the failure and returns an empty tree, so the caller gets a value
// either way.
XmlTree parse(const std::string& xml, ParseBudget& budget) {
    auto tree = read_part_tree(xml, "test.xml", budget);
    EXPECT_TRUE(tree.has_value());
    return tree ? std::move(*tree) : XmlTree{};
}

// A paragraph whose list membership comes from its style, two styles up.
TEST(StyleListMembership, NumberingFromTheStyleChain) {
    const ParseLimits limits;
    ParseBudget budget(limits);
    const XmlTree styles_tree =
        parse(R"(<w:styles><w:style w:styleId="Base"><w:pPr><w:numPr><w:numId w:val="1"/>)"
              R"(<w:ilvl w:val="1"/></w:numPr><w:ind w:left="1440"/></w:pPr></w:style>)"
              R"(<w:style w:styleId="ListPara"><w:basedOn w:val="Base"/></w:style></w:styles>)",
              budget);
    auto sheet = read_styles_part(styles_tree.top_level(), nullptr, "word/styles.xml", budget);
    ASSERT_TRUE(sheet.has_value());
    // The lookup points into sheet->styles, so the sheet must outlive both the lookup and the list
    // services built from it.
    const StyleLookup styles(sheet->styles);

    const XmlTree numbering_tree = parse(
        R"(<w:numbering><w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="upperRoman"/></w:lvl>)"
        R"(<w:lvl w:ilvl="1"><w:numFmt w:val="lowerLetter"/><w:lvlText w:val="%2."/>)"
        R"(<w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)",
        budget);
    auto numbering = read_numbering_part(numbering_tree.top_level(), budget);
    ASSERT_TRUE(numbering.has_value());

    const ListServices lists = make_list_services(styles);
    std::uint32_t seed = 1;
    BlockReadContext context;
    context.budget = &budget;
    context.seed = &seed;
    context.partName = "word/document.xml";
    context.numbering = &*numbering;
    context.lists = &lists;

    const XmlTree paragraph_tree = parse(
        R"(<w:p><w:pPr><w:pStyle w:val="ListPara"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>)", budget);
    auto paragraph = read_paragraph(*paragraph_tree.root(), context, 0, RenderedBreaks::Recorded);
    ASSERT_TRUE(paragraph.has_value());
    ASSERT_TRUE(paragraph->formatting.has_value());
    // numId 1 and level 1 come from Base, reached through ListPara's basedOn.
    EXPECT_EQ(paragraph->formatting->numPrFromStyle, (NumberingProperties{1, 1}));
    ASSERT_TRUE(paragraph->listRendering.has_value());
    const ListRendering& rendering = *paragraph->listRendering;
    EXPECT_EQ(rendering.marker, "%2.");
    // The formats cover levels 0 and 1, up to the paragraph's own level.
    EXPECT_EQ(rendering.levelNumFmts, (std::vector<std::string>{"upperRoman", "lowerLetter"}));
    // The style chain sets a left indent, so only the level's first line applies.
    EXPECT_EQ(rendering.indentLeft, std::nullopt);
    // The level's hanging 360 becomes a first-line indent of -360, with the hanging flag set.
    EXPECT_EQ(rendering.indentFirstLine, -360);
    EXPECT_EQ(rendering.hangingIndent, true);
}

}  // namespace
}  // namespace docx_parse
