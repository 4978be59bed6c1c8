// Text boxes: recognition, body properties and text body, the shape made
// when the frame yields none, content read through the caller, and the
// shape put where the drawing's placeholder stood.

#include "docx_parse/drawingml/text_box.hpp"

#include <gtest/gtest.h>

#include <string>

#include "drawing_fixture.hpp"
#include "platform/xml/raw_writer.hpp"

namespace {

using namespace docx_parse;
using namespace docx_parse::drawingml;
using drawing_test::markup;

// Checks the text-box readers. read_text_box recognises a drawing whose wps:wsp holds a txbx,
// reads its shape and passes the txbxContent element to a caller-given reader for the blocks.
// read_text_box_body_properties reads a bodyPr, and new_text_box_shape builds a shape from the
// frame alone. place_text_box swaps the drawing placeholder in a paragraph's run for the shape.
// text_box builds such a drawing: an anchor with a 100 by 200 extent, a docPr with id 7 named Box,
// optional markup before the wsp, the given spPr children, the content and a bodyPr.
std::string text_box(const std::string& body_pr, const std::string& content = "<w:p/><w:p/>",
                     const std::string& before_shape = "", const std::string& sp_pr = "") {
    return R"(<w:drawing><wp:anchor><wp:extent cx="100" cy="200"/><wp:docPr id="7" name="Box"/>)"
           R"(<a:graphic><a:graphicData>)" +
           before_shape + "<wps:wsp><wps:spPr>" + sp_pr + "</wps:spPr><wps:txbx><w:txbxContent>" +
           content + "</w:txbxContent></wps:txbx>" + body_pr +
           "</wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>";
}

// One kept-markup block per block element, holding its local name.
std::expected<std::vector<BlockContent>, DocxReadError> names_of(const XmlElement& content,
                                                                 std::vector<WrapperSpan>&) {
    // Block order follows the child elements of txbxContent. The wrapper-span list is never
    // touched, and this reader never fails.
    std::vector<BlockContent> blocks;
    for (const XmlElement& block : content.elements())
        blocks.push_back(make_block(RawInlineXml{std::string(block.local_name()), std::nullopt}));
    return blocks;
}

// Reads back the name stored by names_of. std::get throws if a block is anything but a
// RawInlineXml.
std::vector<std::string> names_in(const std::vector<BlockContent>& blocks) {
    std::vector<std::string> names;
    for (const BlockContent& block : blocks)
        names.push_back(std::get<Shared<RawInlineXml>>(block.value)->xml);
    return names;
}

// read_text_box yields an error, no shape, or a shape. Both of the first two fail the test, and a
// default Shape is returned so the caller still has a value.
Shape read(const std::string& xml) {
    const auto drawing = markup(xml);
    auto shape = read_text_box(drawing.element(), names_of);
    EXPECT_TRUE(shape && *shape) << xml;
    return shape && *shape ? **shape : Shape{};
}

TEST(TextBox, RecognitionAndContent) {
    const auto plain =
        markup(R"(<w:drawing><wp:inline><a:graphic><a:graphicData><wps:wsp><wps:spPr/></wps:wsp>)"
               R"(</a:graphicData></a:graphic></wp:inline></w:drawing>)");
    // A wsp without a txbx is not a text box: the read succeeds but makes no shape.
    EXPECT_EQ(*read_text_box(plain.element(), names_of), std::nullopt);

    const Shape shape = read(text_box("", "<w:p/><w:tbl/>"));
    EXPECT_EQ(shape.shapeType, "rect");  // the frame reader's shape
    // The size comes from wp:extent, 100 by 200, and the content reader saw p then tbl.
    EXPECT_EQ(shape.size, (ImageSize{100, 200}));
    ASSERT_TRUE(shape.textBody);
    EXPECT_EQ(names_in(shape.textBody->content), (std::vector<std::string>{"p", "tbl"}));
    EXPECT_TRUE(read(text_box("", "")).textBody->content.empty());

    // An error from the content reader is passed through unchanged, message included, and no shape
    // is returned.
    const auto failing = markup(text_box(""));
    const auto refused =
        read_text_box(failing.element(), [](const XmlElement&, std::vector<WrapperSpan>&) {
            return std::expected<std::vector<BlockContent>, DocxReadError>(
                std::unexpected(DocxReadError::canonical_encoding("no value")));
        });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "canonical encoding failed: no value");
}

TEST(TextBox, BodyPropertiesAndTextBody) {
    struct Case {
        const char* body_pr;
        std::optional<std::string> vertical;
        std::optional<bool> body_vertical;
        std::optional<std::string> anchor;
    };
    // Only some vert values map: wordArtVertRtl becomes wordArtVertical and marks the text body
    // vertical, horz becomes horizontal, and sideways maps to nothing. anchor ctr becomes middle
    // and b becomes bottom.
    const Case cases[] = {
        {R"(<wps:bodyPr vert="wordArtVertRtl"/>)", "wordArtVertical", true, {}},
        {R"(<wps:bodyPr vert="horz"/>)", "horizontal", {}, {}},
        {R"(<wps:bodyPr vert="sideways" anchor="ctr"/>)", {}, {}, "middle"},
        {R"(<wps:bodyPr anchor="b"/>)", {}, {}, "bottom"},
    };
    for (const Case& c : cases) {
        const Shape shape = read(text_box(c.body_pr));
        ASSERT_TRUE(shape.textBodyProperties) << c.body_pr;
        EXPECT_EQ(shape.textBodyProperties->vertical, c.vertical) << c.body_pr;
        EXPECT_EQ(shape.textBody->vertical, c.body_vertical) << c.body_pr;
        EXPECT_EQ(shape.textBody->anchor, c.anchor) << c.body_pr;
    }
    // A bodyPr whose only attribute holds a value it does not know, here anchor center, gives no
    // properties at all.
    EXPECT_FALSE(
        read_text_box_body_properties(&markup(R"(<wps:bodyPr anchor="center"/>)").element()));

    const auto left =
        read_text_box_body_properties(&markup(R"(<wps:bodyPr lIns="91440"/>)").element());
    ASSERT_TRUE(left);
    // lIns 91440 fills only the left side of the margins.
    EXPECT_EQ(left->margins, (RelativeRect{91440, std::nullopt, std::nullopt, std::nullopt}));
    const Shape huge_insets = read(
        text_box(R"(<wps:bodyPr lIns="2000000000000" tIns="2000000000000" rIns="2000000000000" )"
                 R"(bIns="2000000000000" rot="5400000"/>)"));
    // Insets of 2000000000000 are out of range, so the text body drops its margins, while rot
    // 5400000 / 60000 still gives 90 degrees.
    EXPECT_FALSE(huge_insets.textBody->margins);
    EXPECT_EQ(huge_insets.textBody->rotation, 90);

    const auto fit = read_text_box_body_properties(
        &markup(
             R"(<wps:bodyPr upright="true" anchorCtr="1"><a:normAutofit fontScale="62500"/><a:noAutofit/></wps:bodyPr>)")
             .element());
    ASSERT_TRUE(fit);
    // With both normAutofit and noAutofit present, autoFit reports none, yet fontScale is still
    // taken from normAutofit.
    EXPECT_EQ(fit->autoFit, "none");
    EXPECT_EQ(fit->fontScale, 62500);
    EXPECT_FALSE(fit->upright);  // "1" only
    EXPECT_EQ(fit->anchorCenter, true);
    // anchorCtr 0, upright 0 and an unparsable rot add nothing, so no properties are made.
    EXPECT_FALSE(read_text_box_body_properties(
        &markup(R"(<wps:bodyPr anchorCtr="0" upright="0" rot="x"/>)").element()));
}

// The frame reader makes a shape of every frame a text box is recognised
// in; the box's own shape stands ready for a frame it makes nothing of.
TEST(TextBox, OwnShapeFromTheFrame) {
    const auto drawing = markup(
        text_box("", "<w:p/>", "", R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"));
    // The shape comes from the frame alone: type textBox, id and name from docPr, size from the
    // extent, a wrap from the anchor, and a fill from spPr. The text-box flag and text body are
    // left for the caller.
    const Shape shape = new_text_box_shape(drawing.element());
    EXPECT_EQ(shape.shapeType, "textBox");
    EXPECT_EQ(shape.id, "7");
    EXPECT_EQ(shape.name, "Box");
    EXPECT_EQ(shape.size, (ImageSize{100, 200}));
    EXPECT_TRUE(shape.wrap);
    EXPECT_TRUE(shape.fill);
    EXPECT_FALSE(shape.textBox);
    EXPECT_FALSE(shape.textBody);
    // cx out of range and cy not a number give a 0 by 0 size, and an empty id gives no id. This
    // inline frame has no wrap.
    const auto unusable = markup(
        R"(<w:drawing><wp:inline><wp:extent cx="2000000000000" cy="x"/><wp:docPr id=""/></wp:inline></w:drawing>)");
    const Shape bare = new_text_box_shape(unusable.element());
    EXPECT_EQ(bare.size, (ImageSize{0, 0}));
    EXPECT_FALSE(bare.id);
    EXPECT_FALSE(bare.wrap);

    // A bodyPr holding only a text warp gives properties with just presetTextWarp set, while an
    // empty bodyPr gives none.
    ShapeTextBodyProperties warp_only;
    warp_only.presetTextWarp = "textArchUp";
    EXPECT_EQ(
        read_text_box_body_properties(
            &markup(R"(<wps:bodyPr><a:prstTxWarp prst="textArchUp"/></wps:bodyPr>)").element()),
        warp_only);
    EXPECT_FALSE(read_text_box_body_properties(&markup("<wps:bodyPr/>").element()));
}

TEST(TextBox, PictureFillKeepsNoSource) {
    const Shape shape =
        read(text_box("", "<w:p/>", "", R"(<a:blipFill><a:blip r:embed="rId1"/></a:blipFill>)"));
    // The picture fill is kept even though its embed reference leads to no source here.
    ASSERT_TRUE(shape.fillPaint);
    ASSERT_TRUE(shape.fillPaint->picture);
    EXPECT_FALSE(shape.fillPaint->picture->src);
}

// Serializes the element back to markup text, so the placed shape's source can be compared byte
// for byte.
std::string raw(const XmlElement& element) {
    std::string out;
    platform::xml::write_raw_xml(element, out);
    return out;
}

Run run_of(RunContentList items) {
    Run run;
    run.content = std::move(items);
    return run;
}

TEST(TextBox, ShapeTakesThePlaceholdersPlace) {
    const auto drawing = markup(text_box(""));
    const std::string own = raw(drawing.element());
    const auto alternate = markup("<mc:AlternateContent><mc:Choice>" + text_box("") +
                                  "</mc:Choice><mc:Fallback><w:pict/></mc:Fallback>"
                                  "</mc:AlternateContent>");
    const std::string whole = raw(alternate.element());
    const Shape box = read(text_box(""));

    // A box before "after" in one run stays before it, its markup kept.
    Paragraph paragraph;
    paragraph.content.push_back(
        {run_of({OpaqueDrawing{"drawing", own}, RunText{.text = "after"}})});
    // Index 0 is a position in paragraph.content. The run's OpaqueDrawing becomes a RunShape
    // holding the box and the drawing's own markup as its source, and the text after it keeps its
    // place.
    ASSERT_TRUE(place_text_box(paragraph, 0, drawing.element(), box));
    const docx_parse::Run& placed = std::get<docx_parse::Run>(paragraph.content[0].value);
    ASSERT_EQ(placed.content.size(), 2u);
    const auto& shape_item = std::get<RunShape>(placed.content[0]);
    EXPECT_EQ(*shape_item.shape, box);
    EXPECT_EQ(shape_item.source->view(), own);
    EXPECT_TRUE(std::holds_alternative<RunText>(placed.content[1]));

    // The whole alternative content is the source; the index past the end
    // goes to the last run.
    Paragraph alternatives;
    alternatives.content.push_back({run_of({RunText{.text = "first"}})});
    alternatives.content.push_back({run_of({OpaqueDrawing{"alternateContent", whole}})});
    alternatives.content.push_back({BookmarkStart{}});
    // The content holds run, run, bookmark, so index 9 past the end is taken to the last run,
    // content[1]. Its OpaqueDrawing held the whole AlternateContent, which becomes the source.
    ASSERT_TRUE(place_text_box(alternatives, 9, drawing.element(), box));
    const docx_parse::Run& last = std::get<docx_parse::Run>(alternatives.content[1].value);
    EXPECT_EQ(std::get<RunShape>(last.content[0]).source->view(), whole);

    // No run at the index, or no run at all: the placeholder stays.
    Paragraph marker_only;
    marker_only.content.push_back({BookmarkStart{}});
    // A paragraph with no run fails at both an in-range and an out-of-range index.
    EXPECT_FALSE(place_text_box(marker_only, 0, drawing.element(), box));
    EXPECT_FALSE(place_text_box(marker_only, 5, drawing.element(), box));
    Paragraph wrong_item;
    wrong_item.content.push_back({run_of({OpaqueDrawing{"drawing", own}})});
    wrong_item.content.push_back({BookmarkStart{}});
    // Index 1 is a bookmark, not a run, so placing fails and the drawing in content[0] stays
    // opaque.
    EXPECT_FALSE(place_text_box(wrong_item, 1, drawing.element(), box));
    EXPECT_TRUE(std::holds_alternative<OpaqueDrawing>(
        std::get<docx_parse::Run>(wrong_item.content[0].value).content[0]));

    // A run inside a link is looked into.
    Paragraph linked;
    Hyperlink link;
    link.children.push_back({run_of({OpaqueDrawing{"drawing", own}})});
    linked.content.push_back({std::move(link)});
    // The drawing sits in a run inside a hyperlink's children, and placing still succeeds.
    EXPECT_TRUE(place_text_box(linked, 0, drawing.element(), box));
}

}  // namespace
