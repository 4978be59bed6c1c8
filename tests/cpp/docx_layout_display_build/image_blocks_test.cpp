// Image blocks and text boxes, and pictures anchored in paragraphs: link,
// flips and crop of an image block, a text box's fill, outline and insets,
// and anchored pictures placed by their frames, clamped by their wrap and
// sorted into the behind and front passes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx_layout/display_build/anchored_pictures.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/wire/image_block_in.hpp"
#include "docx_layout/wire/measure_in.hpp"
#include "docx_layout/wire/paragraph_block_in.hpp"
#include "docx_layout/wire/text_box_block_in.hpp"
#include "furniture_support.hpp"

namespace {

using namespace docx_layout;
using docx_layout::furniture_test::primitive_json;
using docx_layout::furniture_test::primitives_json;
using docx_layout::furniture_test::read_wire;

// The transform text flips the picture horizontally and the javascript link is refused. An x of 10
// plus offsetX 2 puts the content frame at 12, and the crop's left share of 0.12345 is kept to
// three places.
TEST(ImageBlocks, MetadataAndCrop) {
    const ImageBlockIn block = read_wire<ImageBlockIn>(
        R"j({"id": 1, "src": "s", "width": 30, "height": 20, "transform": "scaleX( -1 )",
            "hlinkHref": "javascript:x", "hlinkTitle": "t", "rotationBounds": {"offsetX": 2},
            "crop": {"left": 0.12345}, "outline": {"w": 1}})j",
        IMAGE_BLOCK_IN);
    PrimitiveMetadata metadata;
    // A preset href shows that a refused link clears the field rather than leaving the earlier
    // value.
    metadata.href = "kept?";
    metadata.block_id = DisplayNumber(1);
    // The 10 is the x that the rotation bounds' offsetX of 2 is added to, giving the content
    // frame's 12.
    apply_image_block_metadata(metadata, block, 10, 20);
    EXPECT_FALSE(metadata.href);  // refused scheme
    EXPECT_EQ(*metadata.tooltip, "t");
    EXPECT_EQ(*metadata.link_title, "t");
    EXPECT_EQ(metadata.flip_h, true);
    EXPECT_EQ(metadata.flip_v, false);
    EXPECT_EQ(metadata.content_frame->x, DisplayNumber(12));
    EXPECT_TRUE(metadata.border);
    EXPECT_EQ(metadata.block_id, DisplayNumber(1));  // untouched
    // Crop lists top, right, bottom and left, so only its left share is set here.
    const std::optional<Crop> crop = image_crop_from_block(block);
    ASSERT_TRUE(crop);
    EXPECT_EQ(*crop, (Crop{0, 0, 0, DisplayNumber(0.123)}));
    // A block with no crop gives no crop at all, not a zero one.
    EXPECT_FALSE(image_crop_from_block(ImageBlockIn{}));
}

// An outline of width 2 is inset by half, 1 px, inside the frame at 10,20 sized 100 by 50. So the
// top edge runs from x 11 to 109 at y 21. The fill rect carries the fragment's pm_start and block
// id, while the edges carry the dash and the border role.
TEST(TextBoxes, FillThenOutlineInsetByHalfItsWidth) {
    const TextBoxBlockIn block = read_wire<TextBoxBlockIn>(
        R"({"id": "b", "fillColor": "#eee", "outlineWidth": 2, "outlineStyle": "dashed"})",
        TEXT_BOX_BLOCK_IN);
    const TextBoxFragmentIn fragment{.block_id = platform::json::Value("b"),
                                     .x = 10,
                                     .y = 20,
                                     .width = 100,
                                     .height = 50,
                                     .pm_start = 3};
    std::vector<Primitive> out;
    paint_text_box_fragment(out, fragment, block, {}, BuildContext{});
    // One fill rect, then four edge lines.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(
        primitive_json(out[0]),
        R"({"kind":"rect","x":10,"y":20,"w":100,"h":50,"fill":"#eee","docStart":3,"blockKey":"b"})");
    EXPECT_EQ(
        primitive_json(out[1]),
        R"({"kind":"line","x1":11,"y1":21,"x2":109,"y2":21,"strokeWidth":2,"color":"#000000",)"
        R"("dash":[8,4],"role":"border","borderStyle":"dashed","borderOwner":"textBox"})");
    // The last line is the left edge: x 11, running down to 20 + 50 - 1 = 69.
    const auto& left = std::get<LinePrimitive>(out[4].kind);
    EXPECT_EQ(left.x1, DisplayNumber(11));
    EXPECT_EQ(left.y2, DisplayNumber(69));

    // No fill and a zero outline: nothing of the box is drawn.
    const TextBoxBlockIn bare =
        read_wire<TextBoxBlockIn>(R"({"id": null, "outlineWidth": 0})", TEXT_BOX_BLOCK_IN);
    out.clear();
    // With no fill colour and a zero outline width nothing is painted, not even an empty rect.
    paint_text_box_fragment(out, fragment, bare, {}, BuildContext{});
    EXPECT_TRUE(out.empty());
}

// There are three paragraphs but only two inner measures. The outline and margins put the text
// column at x 19 with 86 px to align in, and each measured line is 20 px tall.
TEST(TextBoxes, ParagraphsStackInsideTheOutlineAndMargins) {
    const TextBoxBlockIn block = read_wire<TextBoxBlockIn>(R"({"id": "b", "outlineWidth": 2,
        "content": [
          {"id": 1, "attrs": {"alignment": "center"}, "runs": [{"kind": "text", "text": "A"}]},
          {"id": 2, "runs": [{"kind": "text", "text": "B"}]},
          {"id": 3, "runs": [{"kind": "text", "text": "C"}]}]})",
                                                           TEXT_BOX_BLOCK_IN);
    const TextBoxExtentIn measure = read_wire<TextBoxExtentIn>(R"({"innerMeasures": [
        {"totalHeight": 20, "lines": [{"headRun": 0, "headChar": 0, "tailRun": 0, "tailChar": 1,
                                       "width": 8, "ascent": 15, "descent": 5, "lineHeight": 20}]},
        {"totalHeight": 20, "lines": [{"headRun": 0, "headChar": 0, "tailRun": 0, "tailChar": 1,
                                       "width": 8, "ascent": 15, "descent": 5, "lineHeight": 20}]}]})",
                                                               TEXT_BOX_EXTENT_IN);
    const TextBoxFragmentIn fragment{
        .block_id = platform::json::Value("b"), .x = 10, .y = 20, .width = 100, .height = 50};
    std::vector<Primitive> out;
    // The inner measures pair with the content paragraphs in order.
    paint_text_box_fragment(out, fragment, block, measure.inner_measures, BuildContext{});
    std::vector<const TextRunPrimitive*> texts;
    for (const Primitive& p : out)
        if (const auto* text = std::get_if<TextRunPrimitive>(&p.kind)) texts.push_back(text);
    // Two measures: the third paragraph is not painted.
    ASSERT_EQ(texts.size(), 2u);
    // Centred in 86 px starting at 19; the second paragraph 20 px lower, at 19.
    const double width = texts[0]->width.to_double();
    // The painted run's own width is used rather than the measure's 8, so the centring check holds
    // whatever the glyphs measure.
    EXPECT_NEAR(texts[0]->x.to_double(), 19 + (86 - width) / 2, 0.001);
    EXPECT_EQ(texts[1]->x, DisplayNumber(19));
    // Consecutive paragraphs' baselines lie one 20 px line apart.
    EXPECT_NEAR(texts[1]->baseline_y.to_double() - texts[0]->baseline_y.to_double(), 20, 0.001);
    // The first baseline falls within one line below 26, which is where the test expects the first
    // paragraph's text to begin.
    EXPECT_GT(texts[0]->baseline_y.to_double(), 26);
    EXPECT_LE(texts[0]->baseline_y.to_double(), 26 + 20);
}

// Letter page, 96 px margins: content 624 x 864.
const PageGeometry LETTER{.page_width = 816,
                          .page_height = 1056,
                          .left_margin = 96,
                          .top_margin = 96,
                          .content_width = 624,
                          .content_height = 864};

// `y` is the top of the paragraph's first line, `top` where the paragraph
// begins above its space before (the same unless given).
ImagePrimitive anchored(std::string_view run_fields, double y = 200, double top = -1) {
    // Wraps the given image-run fields in a paragraph with id 5, so the helper paints a single
    // anchored picture.
    const ParagraphBlockIn block = read_wire<ParagraphBlockIn>(
        fmt::format(R"({{"id": 5, "runs": [{{"kind": "image", "src": "p", {}}}]}})", run_fields),
        PARAGRAPH_BLOCK_IN);
    std::vector<Primitive> out;
    // A negative top means none was given, so the paragraph begins at the first line's y.
    paint_anchored_image(out, block, std::get<ImageRunIn>(block.runs[0].kind), LETTER, y,
                         top < 0 ? y : top);
    // With nothing painted the default primitive is returned, so a missing picture shows up as a
    // wrong position.
    return out.empty() ? ImagePrimitive{} : std::get<ImagePrimitive>(out[0].kind);
}

TEST(AnchoredPictures, PlacedByTheirFrames) {
    struct Case {
        const char* run;
        double x, y;
    };
    // Worked frames on LETTER: a right float sits at 96 + 624 - 10 = 710, and 914400 EMU is 96 px
    // from the page edge. A 200 px picture right-aligned in the margin box lands at 96 + 624 - 200
    // = 520, and bottom of the page puts a 100 px picture at 1056 - 100 = 956.
    const Case cases[] = {
        {R"("width": 10, "height": 10)", 96, 200},
        {R"("width": 10, "height": 10, "cssFloat": "right")", 710, 200},
        {R"("width": 10, "height": 10, "position": {"horizontal": {"relativeTo": "page", "posOffset": 914400}})",
         96, 200},
        {R"("width": 200, "height": 10, "position": {"horizontal": {"relativeTo": "margin", "align": "right"}})",
         520, 200},
        {R"("width": 20, "height": 10, "position": {"horizontal": {"relativeTo": "character", "align": "center"}})",
         96, 200},
        {R"("width": 10, "height": 10, "position": {"vertical": {"relativeTo": "paragraph"}})", 96,
         200},
        {R"("width": 10, "height": 100, "position": {"vertical": {"relativeTo": "page", "align": "bottom"}})",
         96, 956},
        {R"("width": 10, "height": 100, "position": {"vertical": {"relativeTo": "line", "align": "bottom"}})",
         96, 200},
        // Clamped onto the page by a wrapping mode, not when in front.
        {R"("width": 10, "height": 100, "wrapType": "square")", 96, 956},
        {R"("width": 10, "height": 100, "wrapType": "inFront")", 96, 1000},
        {R"("width": 10, "height": 10, "wrapType": "tight", "position": {"vertical": {"relativeTo": "page", "posOffset": -914400}})",
         96, 0},
    };
    for (const Case& c : cases) {
        // The square and inFront cases sit on a line at 1000, so their 100 px height runs past the
        // 1056 px page. Square is pulled back to 956, inFront stays at 1000, and the tight case's
        // -96 px page offset is clamped to 0.
        const double y = std::string_view(c.run).find("\"square\"") != std::string_view::npos ||
                                 std::string_view(c.run).find("inFront") != std::string_view::npos
                             ? 1000
                             : 200;
        const ImagePrimitive image = anchored(c.run, y);
        // Expected values are rounded to three places the same way the primitive's are.
        EXPECT_EQ(image.x, round3_number(c.x)) << c.run;
        EXPECT_EQ(image.y, round3_number(c.y)) << c.run;
    }
}

// A picture placed against its paragraph counts from where the paragraph
// begins, above its space before; one placed against the line, and one
// aligned in the paragraph with no room to align in, from the first line.
TEST(AnchoredPictures, TheParagraphFrameStartsAboveItsSpaceBefore) {
    // With the first line at 200, the paragraph beginning at 150 and 95250 EMU being 10 px,
    // paragraph offsets count from 150, line offsets from 200 and page offsets from 0.
    struct Case {
        const char* vertical;
        double y;
    };
    const Case cases[] = {
        {R"({"relativeTo": "paragraph", "posOffset": 0})", 150},
        {R"({"relativeTo": "paragraph", "posOffset": 95250})", 160},
        {R"({"relativeTo": "paragraph", "align": "top"})", 150},
        {R"({"relativeTo": "line", "posOffset": 95250})", 210},
        {R"({"relativeTo": "page", "posOffset": 95250})", 10},
    };
    for (const Case& c : cases) {
        const ImagePrimitive image = anchored(
            fmt::format(R"("width": 10, "height": 10, "position": {{"vertical": {}}})", c.vertical),
            200, 150);
        EXPECT_EQ(image.y, round3_number(c.y)) << c.vertical;
    }
}

// An empty alt and a zero top crop write nothing. The 90deg rotation becomes rotationDeg, and the
// paragraph's id 5 becomes blockId.
TEST(AnchoredPictures, PayloadAndMetadata) {
    const ImagePrimitive image = anchored(
        R"j("width": 10, "height": 10, "alt": "", "cropTop": 0, "transform": "rotate(90deg)",
           "pmStart": 4, "pmEnd": 5, "opacity": 0.5)j");
    EXPECT_EQ(primitive_json(Primitive{image}),
              R"({"kind":"image","relId":"p","x":96,"y":200,"w":10,"h":10,"rotationDeg":90,)"
              R"("opacity":0.5,"docStart":4,"docEnd":5,"blockId":5,"flipH":false,"flipV":false})");
    // A nonzero cropLeft fills the left share of Crop.
    EXPECT_EQ(anchored(R"("cropLeft": 0.5)").crop, (Crop{0, 0, 0, DisplayNumber(0.5)}));
}

// The behind-wrapped picture lands only in the Behind pass, and the square and float pictures land
// in Front in run order. The topAndBottom picture is painted in neither.
TEST(AnchoredPictures, PassesByWrap) {
    const ParagraphBlockIn block = read_wire<ParagraphBlockIn>(R"({"id": 1, "runs": [
        {"kind": "image", "src": "behind", "wrapType": "behind"},
        {"kind": "image", "src": "square", "wrapType": "square"},
        {"kind": "image", "src": "float", "displayMode": "float"},
        {"kind": "image", "src": "inline", "wrapType": "topAndBottom"}]})",
                                                               PARAGRAPH_BLOCK_IN);
    // Paints the block's anchored runs for one pass at y 100 and lists their sources in paint
    // order.
    const auto sources = [&](AnchorPass pass) {
        std::vector<Primitive> out;
        paint_anchored_image_runs(out, block, LETTER, pass, 100);
        std::vector<std::string> names;
        for (const Primitive& p : out) names.push_back(std::get<ImagePrimitive>(p.kind).rel_id);
        return names;
    };
    EXPECT_EQ(sources(AnchorPass::Behind), std::vector<std::string>{"behind"});
    EXPECT_EQ(sources(AnchorPass::Front), (std::vector<std::string>{"square", "float"}));
}

}  // namespace
