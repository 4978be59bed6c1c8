/*
 * Stresses the block reader with markup nested about a thousand elements deep under raised limits.
 * The cases cover block wrappers, table cells, inline wrappers, fields, foreign elements, and a
 * field left open across hundreds of content controls. Each case must read without error, and the
 * plain text of its paragraphs is then walked through every level.
 */
#include <gtest/gtest.h>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/package_parts/paragraph_text.hpp"
#include "docx_parse_content/content_fixture.hpp"

namespace docx_parse {
namespace {

// Wraps inner in the given number of copies of open and close; for example, nest("<a>", "x",
// "</a>", 2) gives <a><a>x</a></a>.
std::string nest(std::string_view open, std::string_view inner, std::string_view close, int times) {
    std::string xml;
    for (int i = 0; i < times; ++i) xml += open;
    xml += inner;
    for (int i = 0; i < times; ++i) xml += close;
    return xml;
}

// With every limit raised as far as a caller can, markup nested as deep as
// the XML ceiling allows reads without running off the stack, the wrappers
// looked through kept as spans.
TEST(HostileDepth, DeepMarkupUnderRaisedLimits) {
    ParseLimits limits;
    limits.nesting_depth = UINT64_MAX;
    limits.xml_depth = UINT64_MAX;
    // Counts shrink as each level adds elements: two-element levels use 500 or 499 and
    // three-element levels use 333, so the total stays near a thousand. The second case also puts
    // a paragraph at every level. The last case leaves a field begun in the first paragraph open
    // until an end found 400 content controls down.
    const std::string cases[] = {
        nest("<w:customXml>", "<w:p/>", "</w:customXml>", 1000),
        nest("<w:customXml><w:p/>", "", "</w:customXml>", 1000),
        nest("<w:sdt><w:sdtContent>", "<w:p/>", "</w:sdtContent></w:sdt>", 500),
        nest("<w:tbl><w:tr><w:tc>", "<w:p/>", "</w:tc></w:tr></w:tbl>", 333),
        "<w:p>" + nest("<w:smartTag>", "<w:r><w:t>x</w:t></w:r>", "</w:smartTag>", 1000) + "</w:p>",
        "<w:p>" + nest("<w:sdt><w:sdtContent>", "<w:r/>", "</w:sdtContent></w:sdt>", 499) +
            "</w:p>",
        "<w:p>" + nest("<w:fldSimple>", "<w:r/>", "</w:fldSimple>", 1000) + "</w:p>",
        "<w:p>" + nest("<w:dir>", "<w:r><w:t>x</w:t></w:r>", "</w:dir>", 1000) + "</w:p>",
        "<w:p>" + nest("<w:bdo><w:smartTag>", "<w:r/>", "</w:smartTag></w:bdo>", 500) + "</w:p>",
        "<w:p>" + nest("<w:hyperlink>", "<w:r><w:t>x</w:t></w:r>", "</w:hyperlink>", 1000) +
            "</w:p>",
        "<w:p>" +
            nest("<w:hyperlink><w:fldSimple>", "<w:r/>", "</w:fldSimple></w:hyperlink>", 499) +
            "</w:p>",
        "<w:p>" +
            nest("<w:hyperlink><w:sdt><w:sdtContent>", "<w:r/>",
                 "</w:sdtContent></w:sdt></w:hyperlink>", 333) +
            "</w:p>",
        "<w:p><w:r><w:t>" + nest("<x:b xmlns:x='urn:x'>", "t", "</x:b>", 1000) +
            "</w:t></w:r></w:p>",
        "<w:p><w:r><mc:AlternateContent>" + nest("<a>", "<w:drawing/>", "</a>", 1000) +
            "</mc:AlternateContent></w:r></w:p>",
        "<w:p><w:r><w:fldChar w:fldCharType='begin'/></w:r></w:p>" +
            nest("<w:sdt><w:sdtContent>", "<w:p><w:r><w:fldChar w:fldCharType='end'/></w:r></w:p>",
                 "</w:sdtContent></w:sdt>", 400),
    };
    for (const auto& body : cases) {
        // Each case gets a fresh fixture, so budget used by one body never counts against the
        // next.
        tdx_test::ContentFixture fixture(limits);
        // The fragment parse gets the raised limits too, so the XML tree itself is not refused for
        // its depth.
        auto xml = tdx_test::parse_fragment("w:body", body, limits);
        // Collects the spans of the wrappers the reader looks through.
        std::vector<WrapperSpan> wrappers;
        auto blocks =
            read_blocks(fixture.context, xml.root(), 0, RenderedBreaks::Recorded, &wrappers);
        ASSERT_TRUE(blocks) << body.substr(0, 80) << ": " << blocks.error().message();
        // The shown text walks what was read, as deep as it nests.
        for (const BlockContent& block : *blocks)
            if (const Paragraph* paragraph = as_paragraph(block))
                paragraph_plain_text(paragraph->content);
    }
}

}  // namespace
}  // namespace docx_parse
