/*
 * Checks read_blocks, which turns the children of a body element into BlockContent values,
 * together with the wrapper-path helpers. Paragraphs, tables, content controls and math paragraphs
 * become typed blocks. Range markers and elements no reader knows stay as raw XML, while proofing
 * marks and the section properties are dropped. Reads run within the fixture's ParseLimits and
 * fail with a "resource limit" message when a limit is exceeded. Text boxes are handed to a
 * DrawingServices callback with the index of the content item their run became.
 */
#include <gtest/gtest.h>

#include "docx_parse/content/block_children.hpp"
#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse_content/content_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::ContentFixture;
using tdx_test::parse_fragment;

// The fragment is wrapped in a w:body element, and its children are read with the fixture's
// context. A failure is reported but returns an empty list, so the test carries on to its own
// checks.
std::vector<BlockContent> read_body(std::string_view inner, ContentFixture& fixture,
                                    RenderedBreaks breaks = RenderedBreaks::Recorded) {
    auto xml = parse_fragment("w:body", inner);
    auto blocks = read_blocks(fixture.context, xml.root(), 0, breaks);
    EXPECT_TRUE(blocks) << (blocks ? "" : blocks.error().message());
    return blocks ? std::move(*blocks) : std::vector<BlockContent>{};
}

// This overload uses a fresh fixture with default limits.
std::vector<BlockContent> read_body(std::string_view inner) {
    ContentFixture fixture;
    return read_body(inner, fixture);
}

// at() throws when the index is out of range, and std::get throws when the block holds another
// kind, so a wrong guess fails the test instead of reading garbage.
template <class T>
const T& block(const std::vector<BlockContent>& blocks, std::size_t i) {
    return std::get<Shared<T>>(blocks.at(i).value).get();
}

// Of the five markers, proofErr and sectPr are dropped, leaving three. In the second body,
// customXml is unwrapped into its two paragraphs, including the one under smartTag. The content
// control stays one block holding two paragraphs. The math paragraph becomes a paragraph whose
// first item is the equation.
TEST(ReadBlocks, KindsOfBlocks) {
    EXPECT_TRUE(read_body("").empty());
    // Range markers between blocks stay there as written; a save writes
    // the story from the blocks. Proofing marks are written anew by every
    // word processor, and the section is read on its own.
    auto markers = read_body(R"(<w:bookmarkStart w:id="1"/><w:proofErr/><w:sectPr/>
        <w:commentRangeEnd w:id="2"/><w:altChunk r:id="rId5"/>)");
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(block<RawInlineXml>(markers, 0).xml, R"(<w:bookmarkStart w:id="1"/>)");
    EXPECT_EQ(block<RawInlineXml>(markers, 2).xml, R"(<w:altChunk r:id="rId5"/>)");

    auto blocks = read_body(R"(
        <w:customXml><w:p/><w:smartTag><w:p/></w:smartTag></w:customXml>
        <w:sdt><w:sdtPr><w:group/></w:sdtPr><w:sdtContent><w:p/><w:p/></w:sdtContent></w:sdt>
        <x:foo xmlns:x="urn:x"/><bare/><w14:thing/><mc:AlternateContent/>
        <m:oMathPara><m:oMath><m:r><m:t>z</m:t></m:r></m:oMath></m:oMathPara>
        <x:p xmlns:x="urn:x"/>
        <w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>)");
    ASSERT_EQ(blocks.size(), 10u);
    EXPECT_TRUE(as_paragraph(blocks[0]) && as_paragraph(blocks[1]));
    const BlockSdt& sdt = block<BlockSdt>(blocks, 2);
    EXPECT_EQ(sdt.content.size(), 2u);
    EXPECT_EQ(sdt.properties.sdtType, "group");
    // Elements no reader knows, in any vocabulary, stay as written.
    EXPECT_EQ(block<RawInlineXml>(blocks, 3).xml, R"(<x:foo xmlns:x="urn:x"/>)");
    EXPECT_EQ(block<RawInlineXml>(blocks, 4).xml, "<bare/>");
    EXPECT_EQ(block<RawInlineXml>(blocks, 5).xml, "<w14:thing/>");
    EXPECT_EQ(block<RawInlineXml>(blocks, 6).xml, "<mc:AlternateContent/>");
    const auto& math =
        platform::get_unboxed<MathEquation>(as_paragraph(blocks[7])->content.at(0).value);
    EXPECT_EQ(math.display, "block");
    EXPECT_EQ(math.plainText, "z");
    EXPECT_TRUE(as_paragraph(blocks[8]));  // a paragraph under any prefix
    EXPECT_EQ(block<Table>(blocks, 9).rows.size(), 1u);
}

// With rendered breaks ignored, a page break inside a paragraph nested in a content control leaves
// renderedPageBreakBefore unset.
TEST(ReadBlocks, HeaderFlagReachesNestedParagraphs) {
    ContentFixture fixture;
    auto blocks = read_body(R"(<w:sdt><w:sdtContent><w:p><w:r><w:br w:type="page"/></w:r></w:p>
                              </w:sdtContent></w:sdt>)",
                            fixture, RenderedBreaks::Ignored);
    const auto& inner = block<BlockSdt>(blocks, 0).content;
    EXPECT_EQ(as_paragraph(inner.at(0))->renderedPageBreakBefore, std::nullopt);
}

// Copying the vector shares each paragraph. paragraph_make_mut gives copy[0] its own paragraph
// before the change, so blocks[0] is untouched, while the unchanged second paragraph is still the
// same object in both.
TEST(ReadBlocks, CopiesShareBlocksUntilChanged) {
    auto blocks = read_body("<w:p/><w:p/>");
    std::vector<BlockContent> copy = blocks;
    paragraph_make_mut(copy[0])->paraId = "00000001";
    EXPECT_EQ(as_paragraph(blocks[0])->paraId, std::nullopt);
    EXPECT_EQ(as_paragraph(copy[0])->paraId, "00000001");
    auto& original = std::get<Shared<Paragraph>>(blocks[1].value);
    EXPECT_TRUE(original.same_as(std::get<Shared<Paragraph>>(copy[1].value)));
}

// A pointer to a ParseLimits member lets one table drive any counter. An empty message means the
// read must succeed.
struct LimitCase {
    const char* name;
    std::uint64_t ParseLimits::* limit;
    std::uint64_t value;
    const char* body;
    const char* message;  // empty: reads
};

// Each limit passes at its value and fails at one past it. Four children pass a blocks limit of 3,
// so the raw element is not counted. A body paragraph needs no nesting depth, and one content
// control needs a depth of 1. A math element at body level counts as a paragraph, so a paragraph
// and a math element exceed a paragraphs limit of 1.
TEST(ReadBlocks, LimitsPassAtTheirValueAndFailOnePast) {
    const LimitCase cases[] = {
        {"blocks at", &ParseLimits::blocks, 3, "<w:p/><x:raw xmlns:x='urn:x'/><w:p/><w:p/>", ""},
        {"blocks past", &ParseLimits::blocks, 2, "<w:p/><w:p/><w:p/>",
         "resource limit blocks exceeded in word/document.xml"},
        {"sdt in body at", &ParseLimits::nesting_depth, 1,
         "<w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt>", ""},
        {"sdt past", &ParseLimits::nesting_depth, 0,
         "<w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt>",
         "resource limit nestingDepth exceeded in word/document.xml"},
        {"body paragraph at zero", &ParseLimits::nesting_depth, 0, "<w:p><w:r/></w:p>", ""},
        {"math paragraphs past", &ParseLimits::paragraphs, 1, "<w:p/><m:oMath/>",
         "resource limit paragraphs exceeded in word/document.xml"},
    };
    for (const auto& c : cases) {
        ParseLimits limits;
        // This sets only the member the case names, leaving the others at their defaults.
        limits.*c.limit = c.value;
        ContentFixture fixture(limits);
        auto xml = parse_fragment("w:body", c.body);
        auto blocks = read_blocks(fixture.context, xml.root(), 0, RenderedBreaks::Recorded);
        if (std::string_view(c.message).empty()) {
            EXPECT_TRUE(blocks) << c.name << ": " << (blocks ? "" : blocks.error().message());
        } else {
            ASSERT_FALSE(blocks) << c.name;
            EXPECT_EQ(blocks.error().message(), c.message) << c.name;
        }
    }
}

TEST(ReadBlocks, DeepContentControlsFailOnTheNestingLimit) {
    ParseLimits limits;
    // Raising the XML depth lets the 140 levels of elements parse, so the refusal comes from the
    // fixture's default nesting limit and not from the parser.
    limits.xml_depth = 1024;
    std::string body;
    for (int i = 0; i < 70; ++i) body += "<w:sdt><w:sdtContent>";
    body += "<w:p/>";
    for (int i = 0; i < 70; ++i) body += "</w:sdtContent></w:sdt>";
    ContentFixture fixture;
    auto xml = parse_fragment("w:body", body, limits);
    auto blocks = read_blocks(fixture.context, xml.root(), 0, RenderedBreaks::Recorded);
    ASSERT_FALSE(blocks);
    EXPECT_EQ(blocks.error().message(),
              "resource limit nestingDepth exceeded in word/document.xml");
}

// Text boxes follow the content item their run became, whatever markers,
// tracked changes or fields stand before it in the paragraph.
TEST(TextBoxes, AttachedToTheItemTheirRunBecame) {
    // The callback records the item index and drawing id, and checks that the item is a run.
    // Markers, the insertion and the comment start each take an item, so the customXml run is item
    // 4. The drawing inside the insertion gives no call. Of the alternate content, only the Choice
    // drawing is read; the Fallback is not.
    ContentFixture fixture;
    std::vector<std::pair<std::size_t, std::string>> calls;
    DrawingServices drawings;
    drawings.read_text_box_body = [&](const BlockReadContext&, Paragraph& paragraph,
                                      const platform::xml::XmlElement& drawing, std::size_t item,
                                      std::uint64_t) -> std::expected<void, DocxReadError> {
        calls.emplace_back(item, std::string(drawing.attribute(std::nullopt, "id").value_or("")));
        EXPECT_TRUE(std::holds_alternative<docx_parse::Run>(paragraph.content.at(item).value));
        return {};
    };
    fixture.context.drawings = &drawings;
    read_body(R"(<w:p>
        <w:bookmarkStart w:id="1" w:name="a"/>
        <w:ins w:id="2"><w:r><w:drawing id="inside-ins"/></w:r></w:ins>
        <w:r><w:t>x</w:t></w:r>
        <w:commentRangeStart w:id="3"/>
        <w:customXml><w:r><w:drawing id="first"/></w:r></w:customXml>
        <w:r><mc:AlternateContent><mc:Choice><w:drawing id="choice"/></mc:Choice>
             <mc:Fallback><w:drawing id="fallback"/></mc:Fallback></mc:AlternateContent></w:r>
      </w:p>)",
              fixture);
    using Call = std::pair<std::size_t, std::string>;
    EXPECT_EQ(calls, (std::vector<Call>{{4, "first"}, {5, "choice"}}));
}

// A callback error ends read_blocks with a failure instead of being skipped.
TEST(TextBoxes, ReaderErrorsEndTheRead) {
    ContentFixture fixture;
    DrawingServices drawings;
    drawings.read_text_box_body = [](const BlockReadContext& context, Paragraph&,
                                     const platform::xml::XmlElement&, std::size_t,
                                     std::uint64_t) -> std::expected<void, DocxReadError> {
        return std::unexpected(budget_limit_error(context.partName, "blocks"));
    };
    fixture.context.drawings = &drawings;
    auto xml = parse_fragment("w:body", R"(<w:p><w:r><w:drawing/></w:r></w:p>)");
    EXPECT_FALSE(read_blocks(fixture.context, xml.root(), 0, RenderedBreaks::Recorded));
}

// The body's children are p, customXml, w14:x, y:z and sdt, at indexes 0 to 4. Flattening puts
// customXml's children at paths {1,0} and {1,1}, and the flat list keeps five entries with the
// last two at {3} and {4}. The named search reaches the tr through sdtContent at index 1 of the
// sdt. With content controls unwrapped, the tr ends the list.
TEST(BlockChildren, PathsThroughWrappersAndContentControls) {
    auto xml =
        parse_fragment("w:body", R"(<w:p/><w:customXml><w:bookmarkStart/><w:tbl/></w:customXml>
        <w14:x/><y:z xmlns:y="urn:y"/><w:sdt><w:sdtPr/><w:sdtContent><w:tr/></w:sdtContent></w:sdt>)");
    auto flat = flatten_wrapper_children(xml.root());
    ASSERT_EQ(flat.size(), 5u);
    EXPECT_EQ(flat[1].first, (IndexPath{1, 0}));  // the marker stays a block of its own
    EXPECT_EQ(flat[2].first, (IndexPath{1, 1}));
    EXPECT_EQ(flat[3].first, (IndexPath{3}));
    EXPECT_EQ(flat[4].first, (IndexPath{4}));

    auto rows = collect_named_children_with_paths(xml.root(), "tr");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, (IndexPath{4, 1, 0}));

    auto unwrapped = collect_block_children(xml.root(), ContentControls::Unwrapped);
    EXPECT_EQ(unwrapped.back()->local_name(), "tr");
}

}  // namespace
}  // namespace docx_parse
