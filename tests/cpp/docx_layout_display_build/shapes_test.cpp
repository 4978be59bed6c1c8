/*
 * Tests for shape painting: each test reads a shape from wire JSON, paints it with `paint_shape`
 * or `paint_anchored_shape` into a list of primitives, and checks the serialized output or
 * selected fields. The placement box is where the shape goes: paths are mapped from the unit
 * square into it, and group members are offset from its corner. Other tests cover fill, stroke and
 * transform output, which metadata comes from the placement and which from the shape, the position
 * of shape text within its insets, anchored header shapes against the page, and how deeply nested
 * groups can be.
 */
#include "docx_layout/display_build/shapes.hpp"

#include <gtest/gtest.h>

#include "furniture_support.hpp"

namespace docx_layout {
namespace {

using furniture_test::primitives_json;
using furniture_test::read_wire;

// Paints one shape read from JSON into the given box and returns the primitives serialized one per
// line, so expected strings end in "\n".
std::string shapes_paint(std::string_view shape_json, ShapePlacement placement) {
    ShapeBlockIn shape = read_wire<ShapeBlockIn>(shape_json, SHAPE_BLOCK_IN);
    // A placement without an id borrows the parsed shape's id so that blockId or blockKey appear
    // in the output; the pointer refers to the local `shape`, which outlives the paint call.
    if (!placement.id) placement.id = &shape.id;
    std::vector<Primitive> primitives;
    paint_shape(primitives, placement, shape, BuildContext{});
    return primitives_json(primitives);
}

// With this box a unit point (0.5, 0.5) maps to (10 + 0.5*100, 20 + 0.5*50) = (60, 45), and y
// 0.123456 maps to 20 + 6.1728, written to three decimals as 26.173.
const ShapePlacement SHAPES_BOX{.x = 10, .y = 20, .width = 100, .height = 50};

TEST(Shapes, OutlineFillStrokeAndTransform) {
    // The shared prefix of every expected line, up to the opening of the path array; each case's
    // expected text continues from there.
    constexpr auto head = R"({"kind":"shape","x":10,"y":20,"w":100,"h":50,"geometryPath":[)";
    struct Case {
        const char* shape;
        const char* expected;  // after the box
    } cases[] = {
        // The path leaves the unit square for the box; whole values stay whole.
        {R"({"id":7,"title":"t","geometryPath":[{"type":"move","x":0.5,"y":0.5},{"type":"line","x":1,"y":0},{"type":"quad","cpx":0.25,"cpy":1,"x":0,"y":0.123456},{"type":"cubic","cp1x":0,"cp1y":0,"cp2x":1,"cp2y":1,"x":0.5,"y":0},{"type":"close"}]})",
         R"({"type":"move","x":60,"y":45},{"type":"line","x":110,"y":20},{"type":"quad","cpx":35,"cpy":70,"x":10,"y":26.173},{"type":"cubic","cp1x":10,"cp1y":20,"cp2x":110,"cp2y":70,"x":60,"y":20},{"type":"close"}],"blockId":7,"ariaLabel":"t"})"},
        // No fill; a fill of "none" keeps its paint; a fill without colour is white.
        {R"({"id":"s","fill":{"type":"none"}})",
         R"(],"decorative":true,"blockKey":"s","fillPaint":{"kind":"none"}})"},
        {R"({"id":true,"fill":{},"stroke":{}})",
         R"(],"fill":"#ffffff","stroke":{"color":"#000000","width":1},"decorative":true})"},
        // A stroke of width 0 draws nothing but keeps its paint; "solid" is no dash.
        {R"({"id":null,"fill":{"type":"solid","color":"#4472c4"},"stroke":{"width":0,"color":"red"}})",
         R"(],"fill":"#4472c4","decorative":true,"fillPaint":{"color":"#4472c4","kind":"solid"},"strokePaint":{"color":"red","width":0.0}})"},
        {R"({"id":1,"stroke":{"width":1.23456,"dash":"solid","customDash":[1,2.5]}})",
         R"(],"stroke":{"color":"#000000","width":1.235},"decorative":true,"blockId":1,"strokePaint":{"customDash":[1.0,2.5],"dash":"solid","width":1.23456}})"},
        {R"({"id":1,"stroke":{"width":2,"dash":"dash","headEnd":{"type":"arrow"}}})",
         R"(],"stroke":{"color":"#000000","width":2,"dash":"dash"},"decorative":true,"blockId":1,"strokePaint":{"dash":"dash","headEnd":{"type":"arrow"},"width":2.0}})"},
        {R"({"id":1,"transform":{"rotation":0}})", R"(],"decorative":true,"blockId":1})"},
        {R"({"id":1,"transform":{"flipV":true}})",
         R"(],"transform":{"flipV":true},"decorative":true,"blockId":1})"},
        {R"({"id":1,"transform":{"rotation":-12.3456,"flipH":true,"flipV":false}})",
         R"(],"transform":{"rotation":-12.346,"flipH":true},"decorative":true,"blockId":1})"},
    };
    // Streaming the case's input makes a failure show which shape produced it.
    for (const auto& c : cases) {
        EXPECT_EQ(shapes_paint(c.shape, SHAPES_BOX), std::string(head) + c.expected + "\n")
            << c.shape;
    }
}

// Checks which metadata comes from the placement and which is carried over from the shape.
TEST(Shapes, MetadataFromPlacementAndShape) {
    // The placement's positions win over the shape's; "/root/id" of the scene names the group.
    ShapePlacement placed = SHAPES_BOX;
    // These placement fields override the shape's docStart 1, docEnd 2 and pmEnd 3, giving
    // docStart 4 and docEnd 9; relativeHeight comes out as logicalOrder.
    placed.pm_start = 4;
    placed.doc_end = 9;
    EXPECT_EQ(
        shapes_paint(
            R"({"id":1,"docStart":1,"docEnd":2,"pmEnd":3,"description":"d","hidden":true,"relativeHeight":251658240,"scene":{"root":{"id":"g1"}},"effects":[{"glow":1}],"effectExtent":{"l":1},"textBodyProperties":{"wrap":"none"}})",
            placed),
        R"({"kind":"shape","x":10,"y":20,"w":100,"h":50,"geometryPath":[],"docStart":4,"docEnd":9,"blockId":1,"logicalOrder":251658240,"ariaDescription":"d","hiddenObject":true,"groupId":"g1","effects":[{"glow":1}],"effectExtent":{"l":1},"drawingScene":{"root":{"id":"g1"}},"textBodyProperties":{"wrap":"none"}})"
        "\n");
    // Decorative when it says so, else when nothing describes it.
    EXPECT_EQ(
        shapes_paint(R"({"id":null,"title":"t","decorative":true,"scene":{"root":{"id":5}}})",
                     SHAPES_BOX),
        R"({"kind":"shape","x":10,"y":20,"w":100,"h":50,"geometryPath":[],"decorative":true,"ariaLabel":"t","drawingScene":{"root":{"id":5}}})"
        "\n");
}

// Members are placed relative to the placement box, and the group's own x of 999 is ignored.
// Member a at (5, 5) lands at (105, 105); b has no position and lands at (100, 100); c sits at (1,
// 2) inside b, giving (101, 102). Only a lists its own sdtGroups, so only a replaces the outer
// control; b and c inherit it.
TEST(Shapes, GroupMembersSitInTheGroupAndKeepTheirOwnControls) {
    constexpr auto group = R"({"id":"g","x":999,"sdtGroups":[{"id":"outer","sdtType":"group"}],
        "children":[
          {"id":"a","x":5,"y":5,"width":20,"height":10,"docStart":30,"sdtGroups":[{"id":"own","sdtType":"text"}]},
          {"id":"b","width":7,"height":8,"pmStart":40,"pmEnd":41,
           "children":[{"id":"c","x":1,"y":2,"width":3,"height":4}]}]})";
    // Four lines are expected: the group first, then its members depth first. For b, pmStart and
    // pmEnd come out as docStart and docEnd.
    EXPECT_EQ(
        shapes_paint(group, ShapePlacement{.x = 100, .y = 100, .width = 50, .height = 60}),
        R"({"kind":"shape","x":100,"y":100,"w":50,"h":60,"geometryPath":[],"decorative":true,"blockKey":"g","sdt":{"groupId":"outer","sdtType":"group","depth":1},"sdtPath":[{"groupId":"outer","sdtType":"group","depth":1}]})"
        "\n"
        R"({"kind":"shape","x":105,"y":105,"w":20,"h":10,"geometryPath":[],"decorative":true,"docStart":30,"blockKey":"a","sdt":{"groupId":"own","sdtType":"text","depth":1},"sdtPath":[{"groupId":"own","sdtType":"text","depth":1}]})"
        "\n"
        R"({"kind":"shape","x":100,"y":100,"w":7,"h":8,"geometryPath":[],"decorative":true,"docStart":40,"docEnd":41,"blockKey":"b","sdt":{"groupId":"outer","sdtType":"group","depth":1},"sdtPath":[{"groupId":"outer","sdtType":"group","depth":1}]})"
        "\n"
        R"({"kind":"shape","x":101,"y":102,"w":3,"h":4,"geometryPath":[],"decorative":true,"blockKey":"c","sdt":{"groupId":"outer","sdtType":"group","depth":1},"sdtPath":[{"groupId":"outer","sdtType":"group","depth":1}]})"
        "\n");
}

// The baselines of the shape's text: each inner paragraph is empty, so it
// draws one anchor on its first line's baseline.
std::vector<double> shapes_text_baselines(std::string_view properties, int paragraphs,
                                          double paragraph_height, double text_x = 15) {
    // Builds the innerText array with one paragraph per index, each with an id and a pmStart of 10
    // times the index, plus the matching measures array.
    std::string inner = "[", measures = "[";
    for (int i = 0; i < paragraphs; ++i) {
        inner += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i) + R"(,"pmStart":)" +
                 std::to_string(10 * i) + "}";
        // Only the first two paragraphs get a measure, so a call with three checks that an
        // unmeasured paragraph paints nothing. Each measure has one line of ascent 11.
        if (i < 2)
            measures += std::string(i ? "," : "") + R"({"totalHeight":)" +
                        std::to_string(paragraph_height) +
                        R"(,"lines":[{"ascent":11,"lineHeight":20}]})";
    }
    ShapeBlockIn shape = read_wire<ShapeBlockIn>(
        R"({"id":1,"textBodyProperties":)" + std::string(properties) + R"(,"innerText":)" + inner +
            R"(],"innerMeasures":)" + measures + "]}",
        SHAPE_BLOCK_IN);
    std::vector<Primitive> primitives;
    // The box is 100 x 100 at (10, 20), so text x is 10 plus the left inset, for example 15 with
    // an inset of 5.
    paint_shape(primitives, ShapePlacement{.x = 10, .y = 20, .width = 100, .height = 100}, shape,
                BuildContext{});
    std::vector<double> baselines;
    // Collects the baseline of every text run and checks that each run starts at the expected x.
    for (const Primitive& primitive : primitives)
        if (const auto* text = std::get_if<TextRunPrimitive>(&primitive.kind)) {
            EXPECT_EQ(text->x.to_double(), text_x) << properties;
            baselines.push_back(text->baseline_y.to_double());
        }
    return baselines;
}

// Worked example: the room is 100 - 10 - 10 = 80 and the text is 2 * 20 = 40. Centred, the offset
// is (80 - 40) / 2 = 20, so the first baseline is 20 + 10 + 20 + 11 = 61.
TEST(Shapes, TextSitsByItsAnchorInsideTheInsets) {
    constexpr auto insets = R"("margins":{"top":10,"bottom":10,"left":5,"right":5})";
    // 40 px of text in 80 px of room: 20 below the top inset when centred.
    EXPECT_EQ(shapes_text_baselines(std::string("{") + insets + R"(,"anchor":"middle"})", 2, 20),
              (std::vector<double>{61, 81}));
    // Bottom-anchored, the offset is 80 - 40 = 40, giving 20 + 10 + 40 + 11 = 81 for the first
    // baseline.
    EXPECT_EQ(shapes_text_baselines(std::string("{") + insets + R"(,"anchor":"bottom"})", 2, 20),
              (std::vector<double>{81, 101}));
    // No anchor behaves as top: 20 + 10 + 11 = 41.
    EXPECT_EQ(shapes_text_baselines(std::string("{") + insets + "}", 2, 20),
              (std::vector<double>{41, 61}));
    // Taller than the room: from the top inset. A third paragraph without a
    // measure is not painted.
    EXPECT_EQ(shapes_text_baselines(std::string("{") + insets + R"(,"anchor":"middle"})", 3, 50),
              (std::vector<double>{41, 91}));
    // Insets that are not numbers count 0.
    EXPECT_EQ(
        shapes_text_baselines(R"({"margins":{"top":"10","left":true},"anchor":"top"})", 2, 20, 10)
            .front(),
        31);
}

// The page is 800 wide with left margin 60 and right margin 100, so the text area spans x 60 to
// 700. Right-aligned to the margin, a shape 30 wide sits at 700 - 30 = 670; centred on the page it
// sits at (800 - 30) / 2 = 385.
TEST(Shapes, AnchoredShapesOfHeadersResolveAgainstThePage) {
    PageIn page;
    page.size = {.w = 800, .h = 1000};
    page.margins = {.top = 50, .right = 100, .bottom = 50, .left = 60};
    struct Case {
        const char* shape;
        const char* box;
    } cases[] = {
        // Without a position: the text area's left edge, at the caller's y.
        {R"({"id":1,"pmStart":3})", R"("x":60,"y":40,"w":30,"h":20)"},
        {R"({"id":1,"position":{"horizontal":{"relativeTo":"margin","align":"right"},"vertical":{"relativeTo":"page","posOffset":12.5}}})",
         R"("x":670,"y":12.5,"w":30,"h":20)"},
        {R"({"id":1,"position":{"horizontal":{"relativeTo":"page","align":"center"}}})",
         R"("x":385,"y":40,"w":30,"h":20)"},
    };
    for (const auto& c : cases) {
        ShapeBlockIn shape = read_wire<ShapeBlockIn>(c.shape, SHAPE_BLOCK_IN);
        std::vector<Primitive> primitives;
        // The trailing arguments are the shape's width 30, height 20 and the caller's y of 40, as
        // the expected boxes show.
        paint_anchored_shape(primitives, shape, BuildContext{}, page, 30, 20, 40);
        // A shape without children paints exactly one primitive.
        ASSERT_EQ(primitives.size(), 1u) << c.shape;
        EXPECT_NE(primitives_json(primitives).find(c.box), std::string::npos)
            << c.shape << " gives " << primitives_json(primitives);
    }
}

TEST(Shapes, TheDeepestGroupTheReaderTakesIsPainted) {
    // Builds `depth` groups, each at x 1 inside its parent, around an innermost shape that has no
    // position.
    auto nested = [](std::size_t depth) {
        std::string json;
        for (std::size_t i = 0; i < depth; ++i) json += R"({"id":1,"x":1,"children":[)";
        json += R"({"id":1})";
        for (std::size_t i = 0; i < depth; ++i) json += "]}";
        return json;
    };
    std::size_t depth = 0;
    while (platform::json::read_text(nested(depth + 1), SHAPE_BLOCK_IN)) ++depth;
    ASSERT_GT(depth, 10u);  // the budget, not this painter, stops the nesting

    ShapeBlockIn shape = *platform::json::read_text(nested(depth), SHAPE_BLOCK_IN);
    std::vector<Primitive> primitives;
    paint_shape(primitives, ShapePlacement{.id = &shape.id}, shape, BuildContext{});
    // One primitive per group plus one for the innermost shape, so nothing is dropped even at the
    // deepest accepted nesting.
    ASSERT_EQ(primitives.size(), depth + 1);
    // Every member but the innermost sits one pixel into its group.
    const auto& deepest = std::get<ShapePrimitive>(primitives.back().kind);
    // The outermost group sits at the placement's x of 0, and each inner group adds 1. With depth
    // 3 the groups sit at 0, 1 and 2, and the innermost shape takes the last group's x: 2 = depth
    // - 1.
    EXPECT_EQ(deepest.x, round3_number(static_cast<double>(depth - 1)));
}

}  // namespace
}  // namespace docx_layout
