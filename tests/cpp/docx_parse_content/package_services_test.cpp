/*
 * Checks read_paragraph wired to the package's own services: make_list_services over a style
 * lookup, a numbering definition set and section_properties_reader. The data chain is set up here.
 * A style points at numId 5, level 0. Instance 5 maps to abstract 1, whose only level is a bullet
 * with a hanging indent. The paragraph names the style and carries a sectPr with a page size. The
 * list rendering and the section properties on the result show that each service was reached
 * through fixture.context.
 */
#include <gtest/gtest.h>

#include "docx_parse/content/package_services.hpp"
#include "docx_parse/content/paragraph_reader.hpp"
#include "docx_parse_content/content_fixture.hpp"

namespace docx_parse {
namespace {

// The paragraph reader against the package's real style, numbering and
// section readers.
TEST(PackageServices, ListFromTheStyleSheetAndSectionFromItsReader) {
    ListLevel level;
    level.ilvl = 0;
    level.numFmt = "bullet";
    level.lvlText = "\xEF\x82\xB7";
    level.pPr = ParagraphFormatting{};
    level.pPr->indentLeft = 720;
    level.pPr->indentFirstLine = -360;
    level.pPr->hangingIndent = true;
    NumberingDefinitions numbering;
    // Abstract numbering 1 holds the single level; instance 5 refers to it, and the style's numPr
    // refers to instance 5.
    numbering.abstractNums.push_back(AbstractNumbering{1, {}, {}, {}, {}, {level}});
    numbering.nums.push_back(NumberingInstance{5, 1, {}});

    StyleDefinition style;
    style.styleId = "ListBullet";
    style.pPr = ParagraphFormatting{};
    style.pPr->numPr = NumberingProperties{5, 0};
    const std::vector<StyleDefinition> sheet{style};
    const StyleLookup styles(sheet);

    tdx_test::ContentFixture fixture;
    ListServices lists = make_list_services(styles);
    fixture.context.lists = &lists;
    fixture.context.numbering = &numbering;
    // With a section reader set, the sectPr is parsed into sectionProperties and its page width
    // becomes readable.
    fixture.context.read_section_properties = section_properties_reader();

    auto xml = tdx_test::parse_fragment("w:body", R"(<w:p><w:pPr><w:pStyle w:val="ListBullet"/>
        <w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:pPr></w:p>)");
    auto paragraph =
        read_paragraph(*xml.root().child("w", "p"), fixture.context, 0, RenderedBreaks::Recorded);
    ASSERT_TRUE(paragraph);
    ASSERT_TRUE(paragraph->listRendering);
    // The level's raw lvlText comes out normalized to "•", and the indents come from the level
    // because the paragraph sets none of its own.
    EXPECT_EQ(paragraph->listRendering->marker, "•");
    EXPECT_EQ(paragraph->listRendering->numId, 5);
    EXPECT_EQ(paragraph->listRendering->indentLeft, 720);
    EXPECT_EQ(paragraph->listRendering->indentFirstLine, -360);
    ASSERT_TRUE(paragraph->sectionProperties);
    EXPECT_EQ(paragraph->sectionProperties->pageWidth, 11906);
}

}  // namespace
}  // namespace docx_parse
