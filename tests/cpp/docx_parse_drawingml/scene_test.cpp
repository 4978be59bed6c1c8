// Groups and canvases as scenes: transforms carried into the root space,
// node kinds, bounds, and scene nodes turned back into shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "docx_parse/drawingml/scene_reader.hpp"
#include "docx_parse/drawingml/scene_shape.hpp"
#include "drawing_fixture.hpp"

namespace {

using namespace docx_parse;
using namespace docx_parse::drawingml;
using drawing_test::markup;

// Checks read_scene_node and scene_node_to_shape. read_scene_node walks group, canvas, shape,
// picture and frame elements into a tree of scene nodes. As it goes, it carries each group's
// offset, child scale, rotation and flips into root coordinates, so that every leaf shape ends
// with its final offset, size and rotation. scene_node_to_shape turns a node tree back into nested
// shapes. scene_of starts each read from the identity Affine, a zero examined-element counter
// passed by reference, and depth 0. The tests also check limits on nesting depth, on the number of
// children, and on numbers that overflow.
std::optional<DrawingSceneNode> scene_of(const std::string& xml) {
    const auto element = markup(xml);
    std::size_t examined = 0;
    return read_scene_node(element.element(), Affine{}, examined, 0);
}

// Wraps offset and extent children in an a:xfrm carrying the given rotation or flip attributes.
std::string xfrm(const std::string& attributes, const std::string& children) {
    return "<a:xfrm " + attributes + ">" + children + "</a:xfrm>";
}

// The group's own transform goes inside grpSpPr, ahead of its children, as a group element carries
// it.
std::string group(const std::string& own_xfrm, const std::string& children) {
    return "<wpg:wgp><wpg:grpSpPr>" + own_xfrm + "</wpg:grpSpPr>" + children + "</wpg:wgp>";
}

// std::to_string writes six decimals, as in "100.000000", so the reader must accept fractional
// text for offsets and extents.
std::string shape(const std::string& attributes, double x, double y, double cx, double cy) {
    return "<wps:wsp><wps:spPr>" +
           xfrm(attributes, "<a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                                "\"/><a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" +
                                std::to_string(cy) + "\"/>") +
           "</wps:spPr></wps:wsp>";
}

// The i-th child must be a node that carries a shape; at() throws if the index is past the end.
const Shape& child_shape(const DrawingSceneNode& root, std::size_t i) {
    return *root.children->at(i).shape;
}

TEST(Scene, GroupScalesIntoItsFrame) {
    // Trace: the scale is ext over chExt, 500 / 1000 = 0.5. The child at (100, 100) lands at 1000
    // + 0.5 × 100 = 1050 and 2000 + 0.5 × 100 = 2050. Its 200 by 100 extent becomes 100 by 50.
    const auto root = scene_of(group(
        xfrm(
            "",
            R"(<a:off x="1000" y="2000"/><a:ext cx="500" cy="500"/><a:chOff x="0" y="0"/><a:chExt cx="1000" cy="1000"/>)"),
        shape("", 100, 100, 200, 100)));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->kind, "group");
    const SceneTransform& t = *root->transform;
    EXPECT_EQ(t.offsetX, 1000);
    EXPECT_EQ(t.offsetY, 2000);
    EXPECT_EQ(t.width, 500);
    EXPECT_EQ(t.childWidth, 1000);
    EXPECT_EQ(t.rotation, 0);
    const Shape& placed = child_shape(*root, 0);
    EXPECT_EQ(placed.offset, (ShapeOffset{1050, 2050}));
    EXPECT_EQ(placed.size, (ImageSize{100, 50}));
}

TEST(Scene, RotationsAndFlips) {
    struct Case {
        const char* name;
        std::string group_xfrm;
        std::string shape_attributes;
        double x, y;
        ShapeOffset offset;
        double rotation;
        std::optional<bool> flip_h, flip_v;
    };
    const std::string frame = R"(<a:off x="0" y="0"/><a:ext cx="1000" cy="1000"/>)";
    // The offset is where the shape's top-left corner lands. Turned group: rotating (0, 0) by 90
    // degrees about the group centre (500, 500) gives (1000, 0). Turned shape: the corner (-100,
    // -50) from the centre (200, 50), rotated 30 degrees, lands at (138.40, -43.30). Mirrored
    // group: that x is reflected about x = 500, 1000 - 138.40 = 861.60, and rotation is expected
    // as 210. flipV moves y by the height, 20 + 100 = 120. A flipH written "true" is not honoured.
    const Case cases[] = {
        {"turned group",
         xfrm(R"(rot="5400000")", frame),
         "",
         0,
         0,
         {1000, 0},
         90,
         std::nullopt,
         std::nullopt},
        {"turned shape",
         xfrm("", frame),
         R"(rot="1800000")",
         100,
         0,
         {138.39745962155615, -43.30127018922193},
         30,
         std::nullopt,
         std::nullopt},
        {"mirrored group",
         xfrm(R"(flipH="1")", frame),
         R"(rot="1800000")",
         100,
         0,
         {861.6025403784438, -43.30127018922193},
         210,
         true,
         std::nullopt},
        {"flipped shape",
         xfrm("", frame),
         R"(flipV="1")",
         10,
         20,
         {10, 120},
         0,
         std::nullopt,
         true},
        {"flip written as true",
         xfrm(R"(flipH="true")", frame),
         "",
         10,
         20,
         {10, 20},
         0,
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        const auto root =
            scene_of(group(c.group_xfrm, shape(c.shape_attributes, c.x, c.y, 200, 100)));
        ASSERT_TRUE(root) << c.name;
        const Shape& placed = child_shape(*root, 0);
        EXPECT_NEAR(placed.offset->x, c.offset.x, 1e-9) << c.name;
        EXPECT_NEAR(placed.offset->y, c.offset.y, 1e-9) << c.name;
        EXPECT_NEAR(*placed.transform->rotation, c.rotation, 1e-9) << c.name;
        EXPECT_EQ(placed.transform->flipH, c.flip_h) << c.name;
        EXPECT_EQ(placed.transform->flipV, c.flip_v) << c.name;
        EXPECT_NEAR(placed.size.width, 200, 1e-9) << c.name;
        // Each child node's transform records the same placed offset as its shape.
        EXPECT_EQ(root->children->at(0).transform->offsetX, placed.offset->x) << c.name;
    }
    const auto mirrored = scene_of(group(xfrm(R"(flipH="1")", frame), ""));
    // flipH="1" on a group is kept on the group's own transform, even with no children.
    EXPECT_EQ(mirrored->transform->flipH, true);
}

TEST(Scene, NestedScalesAndChildExtents) {
    const std::string half = R"(<a:ext cx="500" cy="500"/><a:chExt cx="1000" cy="1000"/>)";
    // Each group scales by 500 / 1000 = 0.5, so the inner 400 by 400 shape becomes 400 × 0.5 × 0.5
    // = 100.
    const auto root =
        scene_of(group(xfrm("", half), group(xfrm("", half), shape("", 0, 0, 400, 400))));
    const Shape& placed = *root->children->at(0).children->at(0).shape;
    EXPECT_EQ(placed.size, (ImageSize{100, 100}));

    // chExt 0 counts as 1; without ext the child space shrinks by 1 / chExt.
    const auto zero = scene_of(group(
        xfrm("", R"(<a:ext cx="10" cy="10"/><a:chExt cx="0" cy="0"/>)"), shape("", 1, 1, 1, 1)));
    EXPECT_EQ(child_shape(*zero, 0).size, (ImageSize{10, 10}));
    const auto no_ext =
        scene_of(group(xfrm("", R"(<a:chExt cx="4" cy="4"/>)"), shape("", 0, 0, 8, 8)));
    EXPECT_EQ(child_shape(*no_ext, 0).size, (ImageSize{2, 2}));
}

TEST(Scene, NodeKindsAndShapes) {
    // The canvas yields six nodes: wpc:bg, a:extLst and mc:AlternateContent add none. The picture
    // takes its id from the blip's r:embed and, having no xfrm, gets no transform. A graphicFrame
    // holding c:chart becomes a chart with its r:id. One holding only an xfrm offset keeps kind
    // graphicFrame, with no width.
    const auto root = scene_of(
        R"(<wpc:wpc><wpc:bg/><wps:wsp><wps:cNvPr id="3" name="box"/></wps:wsp>
           <pic:pic><pic:blipFill><a:blip r:embed="rId4"/></pic:blipFill></pic:pic>
           <wpg:wgp><wpg:cNvGrpSpPr/></wpg:wgp>
           <wpg:graphicFrame><a:graphic><a:graphicData><c:chart r:id="rId9"/></a:graphicData></a:graphic></wpg:graphicFrame>
           <wpg:graphicFrame><a:xfrm><a:off x="7" y="8"/></a:xfrm></wpg:graphicFrame>
           <wpc:contentPart r:id="rId5"/><a:extLst/><mc:AlternateContent/></wpc:wpc>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->kind, "canvas");
    ASSERT_EQ(root->children->size(), 6u);
    const auto& nodes = *root->children;
    EXPECT_EQ(nodes[0].kind, "shape");
    EXPECT_EQ(nodes[0].id, "3");
    EXPECT_EQ(nodes[1].kind, "picture");
    EXPECT_EQ(nodes[1].relationshipId, "rId4");
    EXPECT_EQ(nodes[1].transform, std::nullopt);
    EXPECT_EQ(nodes[2].kind, "group");
    EXPECT_EQ(nodes[2].children, std::vector<DrawingSceneNode>{});
    EXPECT_EQ(nodes[3].kind, "chart");
    EXPECT_EQ(nodes[3].relationshipId, "rId9");
    EXPECT_EQ(nodes[4].kind, "graphicFrame");
    EXPECT_EQ(nodes[4].transform->offsetX, 7);
    EXPECT_EQ(nodes[4].transform->width, std::nullopt);
    EXPECT_EQ(nodes[5].kind, "contentPart");
    EXPECT_EQ(nodes[5].relationshipId, "rId5");

    // The canvas becomes a shape with zero size, zero offset and rotation 0. Its children keep
    // only the shape and group nodes.
    const auto shape = scene_node_to_shape(*root);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->size, (ImageSize{0, 0}));
    EXPECT_EQ(shape->offset, (ShapeOffset{0, 0}));
    EXPECT_EQ(shape->transform, (Transform2D{0, std::nullopt, std::nullopt}));
    ASSERT_EQ(shape->children->size(), 2u);  // the shape and the empty group
    EXPECT_EQ(shape->children->at(0), *nodes[0].shape);
    EXPECT_EQ(shape->children->at(1).children, std::vector<Shape>{});
    // A picture node does not become a shape.
    EXPECT_FALSE(scene_node_to_shape(nodes[1]));
    DrawingSceneNode bare_group;
    bare_group.kind = "group";
    // A group node with no child list gives a shape whose children stay absent, not empty.
    const auto bare = scene_node_to_shape(bare_group);
    EXPECT_EQ(bare->children, std::nullopt);
    EXPECT_EQ(bare->transform, Transform2D{});  // present, all three absent
    EXPECT_EQ(bare->offset, (ShapeOffset{0, 0}));
}

TEST(Scene, DepthAndElementBounds) {
    std::string nested = shape("", 0, 0, 1, 1);
    // 40 nested a:grpSp groups around a shape show that a:grpSp also reads as a group. The walk
    // below counts levels from the root until it reaches a node with no children.
    for (int i = 0; i < 40; ++i) nested = "<a:grpSp>" + nested + "</a:grpSp>";
    auto node = scene_of(nested);
    int depth = 0;
    for (const DrawingSceneNode* n = &*node; n->children && !n->children->empty();
         n = &n->children->front()) {
        ++depth;
    }
    EXPECT_EQ(depth, 32);  // the root is level 0, nothing at level 33

    std::string wide = "<a:grpSp>";
    for (int i = 0; i < 5000; ++i) wide += "<a:grpSp/>";
    wide += "</a:grpSp>";
    // A group with 5000 empty child groups keeps 4095 of them.
    EXPECT_EQ(scene_of(wide)->children->size(), 4095u);
}

// Each group magnifies its children a trillion times, so thirty levels carry
// a shape's place past the largest number: it is left absent, never infinite.
TEST(Scene, PlacesThatOverflowAreAbsent) {
    // Each level scales by 1000000000000 / 1 = 1e12. After 26 levels the factor 1e312 is past the
    // largest double, about 1.8e308.
    const std::string magnify =
        xfrm("", R"(<a:off x="5" y="5"/><a:ext cx="1000000000000" cy="1000000000000"/>)"
                 R"(<a:chOff x="0" y="0"/><a:chExt cx="1" cy="1"/>)");
    std::string nested = shape("", 10, 10, 20, 20);
    for (int i = 0; i < 30; ++i) nested = group(magnify, nested);
    const auto root = scene_of(nested);
    ASSERT_TRUE(root);
    const DrawingSceneNode* node = &*root;
    // Every group on the way down must hold each transform number either absent or finite.
    while (node->children && !node->children->empty()) {
        const SceneTransform& t = *node->transform;
        for (const auto& number : {t.offsetX, t.offsetY, t.width, t.height, t.rotation}) {
            EXPECT_TRUE(!number || std::isfinite(*number));
        }
        node = &node->children->front();
    }
    const Shape& leaf = *node->shape;
    // The leaf's offset is absent, its size reads 0 by 0, and its node's offsetX is absent too.
    EXPECT_FALSE(leaf.offset);
    EXPECT_EQ(leaf.size, (ImageSize{0, 0}));
    EXPECT_FALSE(node->transform->offsetX);
    const std::optional<double>& rotation = leaf.transform->rotation;
    EXPECT_TRUE(!rotation || std::isfinite(*rotation));
}

}  // namespace
