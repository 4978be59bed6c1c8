// Anchor positions and wraps, shape and chart frames, scenes of groups and
// canvases, picture-fill sources and the drawing identity pass.

#include <gtest/gtest.h>

#include "docx_parse/drawingml/anchor_reader.hpp"
#include "docx_parse/drawingml/drawing_identity.hpp"
#include "docx_parse/drawingml/frame_reader.hpp"
#include "docx_parse/package_parts/media.hpp"
#include "drawing_fixture.hpp"

namespace {

using namespace docx_parse;
using namespace docx_parse::drawingml;
using drawing_test::markup;

// Checks how drawing markup is read into frames, scenes and shapes. Anchor and inline frames
// become positions, wraps and frame records. Groups and canvases inside graphic data become
// scenes. Picture-fill relationship ids are resolved to data URLs from collected package media. A
// drawing's docPr and non-visual properties set a shape's title, description, flags and stacking
// height. The small string helpers build each fragment, the fixture's markup function parses it,
// and the case tables stream their inputs into failure messages.
std::string anchor(const std::string& attributes, const std::string& children) {
    return "<wp:anchor " + attributes + ">" + children + "</wp:anchor>";
}

TEST(AnchorPosition, WhenAnAnchorRecordsAPosition) {
    struct Case {
        std::string attributes;
        std::string children;
        bool has_position;
        std::optional<bool> behind, hidden;
    };
    // A position is recorded for behindDoc="1" and for any hidden attribute, but not for
    // behindDoc="true" alone. hidden is stored only when true. locked="x" is ignored. A
    // wp:simplePos child records a position, while an axis element under x: does not.
    const Case cases[] = {
        {R"(behindDoc="1")", "", true, true, std::nullopt},
        {R"(hidden="0")", "", true, std::nullopt, std::nullopt},
        {R"(hidden="true" locked="x")", "", true, std::nullopt, true},
        {R"(behindDoc="true")", "", false, std::nullopt, std::nullopt},
        {"", R"(<wp:simplePos x="1" y="2"/>)", true, std::nullopt, std::nullopt},
        {"", R"(<x:positionH relativeFrom="page"/>)", false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto element = markup(anchor(c.attributes, c.children));
        const auto position = read_anchor_position(element.element());
        ASSERT_EQ(position.has_value(), c.has_position) << c.attributes << c.children;
        if (!position) continue;
        EXPECT_EQ(position->behindDoc, c.behind) << c.attributes;
        EXPECT_EQ(position->hidden, c.hidden) << c.attributes;
        // With no positionH or positionV the axes fall back to column and paragraph.
        EXPECT_EQ(position->horizontal, PositionAxis::named("column"));
        EXPECT_EQ(position->vertical, PositionAxis::named("paragraph"));
        EXPECT_EQ(position->simplePos, std::nullopt);  // only with simplePos="1"
    }
}

TEST(AnchorPosition, AxesAndSimplePosition) {
    const auto element = markup(anchor(
        R"(simplePos="1" relativeHeight="2.5")",
        R"(<wp:simplePos x="10" y="x"/><wp:positionH relativeFrom=""><wp:posOffset>12 EMU</wp:posOffset></wp:positionH>
           <wp:positionV><wp:posOffset>none</wp:posOffset><wp:align>center</wp:align></wp:positionV>)"));
    // Trace: relativeHeight "2.5" is expected as 2. y="x" leaves the simple point's y absent. An
    // explicitly empty relativeFrom stays empty instead of taking the default. "12 EMU" reads its
    // leading number, 12. The vertical axis keeps its align, has no offset, and defaults
    // relativeFrom to paragraph.
    const auto position = read_anchor_position(element.element());
    ASSERT_TRUE(position);
    EXPECT_EQ(position->useSimplePos, true);
    EXPECT_EQ(position->relativeHeight, 2);
    EXPECT_EQ(position->simplePos, (OptionalPoint{10, std::nullopt}));
    EXPECT_EQ(position->horizontal.relativeTo, "");
    EXPECT_EQ(position->horizontal.posOffset, 12);
    EXPECT_EQ(position->vertical.relativeTo, "paragraph");
    EXPECT_EQ(position->vertical.alignment, "center");
    EXPECT_EQ(position->vertical.posOffset, std::nullopt);
    const auto blank = markup(R"(<wp:positionH><wp:posOffset>none</wp:posOffset></wp:positionH>)");
    // Read on its own, a positionH whose posOffset is "none" gets offset 0. Inside the anchor
    // above, the vertical "none" offset stayed absent.
    EXPECT_EQ(read_position_h(&blank.element())->posOffset, 0);
}

TEST(AnchorWrap, TypesDistancesAndPolygons) {
    struct Case {
        std::string attributes;
        std::string children;
        std::string type;
        std::optional<double> left;
    };
    // wrapNone maps to inFront, or to behind when behindDoc="1"; "true" is not taken as behind
    // here. The anchor's distL is used when the wrap element lacks its own, and the wrap's value
    // wins when present. A wrap element under x: is not recognised, so the type falls back to
    // inFront.
    const Case cases[] = {
        {R"(behindDoc="true")", "<wp:wrapNone/>", "inFront", std::nullopt},
        {R"(behindDoc="1")", "<wp:wrapNone/>", "behind", std::nullopt},
        {R"(distL="7")", R"(<wp:wrapTight distR="1"/>)", "tight", 7},
        {R"(distL="7")", R"(<wp:wrapSquare distL="3"/>)", "square", 3},
        {"", "<wp:wrapThrough/>", "through", std::nullopt},
        {"", "<wp:wrapTopAndBottom/>", "topAndBottom", std::nullopt},
        {"", "<x:wrapSquare/>", "inFront", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto element = markup(anchor(c.attributes, c.children));
        const ImageWrap wrap = read_anchor_wrap(element.element());
        EXPECT_EQ(wrap.type, c.type) << c.children;
        EXPECT_EQ(wrap.distL, c.left) << c.children;
    }
    const auto polygon = markup(anchor("", R"(<wp:wrapTight wrapText=""><wp:wrapPolygon>
        <wp:lineTo x="5" y="6"/><wp:start x="1" y="2"/><wp:lineTo x="2000000000" y="0"/>
        <wp:lineTo x="7" y="8"/></wp:wrapPolygon></wp:wrapTight>)"));
    // The start point is placed first and the lineTo points follow in document order. The lineTo
    // at x 2000000000 is dropped. An empty wrapText is kept rather than treated as absent.
    const ImageWrap wrap = read_anchor_wrap(polygon.element());
    EXPECT_EQ(wrap.wrapText, "");
    EXPECT_EQ(wrap.polygon, (std::vector<ImageWrapPoint>{{1, 2}, {5, 6}, {7, 8}}));
    const auto lonely = markup(anchor("", R"(<wp:wrapTight><wp:wrapPolygon><wp:start x="1" y="2"/>
        <wp:lineTo x="a" y="1"/></wp:wrapPolygon></wp:wrapTight>)"));
    // Once the unreadable lineTo is dropped only the start remains, and a polygon of one point is
    // left absent.
    EXPECT_EQ(read_anchor_wrap(lonely.element()).polygon, std::nullopt);
}

// Builds w:drawing around one frame element (anchor by default) holding the given children
// followed by a:graphic/a:graphicData. Passing a prefix such as x:inline tests frames the readers
// should refuse.
std::string drawing(const std::string& frame_attributes, const std::string& frame_children,
                    const std::string& graphic_data, const std::string& frame = "wp:anchor") {
    return "<w:drawing><" + frame + " " + frame_attributes + ">" + frame_children +
           "<a:graphic><a:graphicData>" + graphic_data + "</a:graphicData></a:graphic></" + frame +
           "></w:drawing>";
}

// One shape with its own id, name, title and a 5 by 6 extent, used to see which of its facts the
// frame overrides.
constexpr const char* SHAPE =
    R"(<wps:wsp><wps:cNvPr id="9" name="own" title="shape title"/><wps:spPr><a:xfrm><a:ext cx="5" cy="6"/></a:xfrm></wps:spPr></wps:wsp>)";

TEST(ShapeFrame, FrameFactsOverTheShape) {
    const auto element = markup(
        drawing(R"(behindDoc="1" relativeHeight="42")",
                R"(<wp:extent cx="914400" cy="x"/><wp:effectExtent l="19050" t="x" r="2e13" b="0"/>
           <wp:docPr id="" name="frame" title="" hidden="true"/><wp:wrapNone/>)",
                SHAPE));
    // Trace: cy="x" reads as 0 while cx stays 914400. docPr's empty id and title fall back to the
    // shape's "9" and "shape title", but its name "frame" replaces "own". behindDoc="1" with
    // wrapNone gives a behind wrap. Of the effectExtent sides, l and b come through as written,
    // while t="x" and r="2e13" do not. A single shape gets no scene.
    const auto shape = read_shape_frame(element.element());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->size, (ImageSize{914400, 0}));
    EXPECT_EQ(shape->id, "9");
    EXPECT_EQ(shape->name, "frame");
    EXPECT_EQ(shape->title, "shape title");
    EXPECT_EQ(shape->hidden, true);
    EXPECT_EQ(*shape->effectExtent, (ImagePadding{std::nullopt, 0, 19050, 2}));
    EXPECT_EQ(shape->wrap->type, "behind");
    EXPECT_EQ(shape->relativeHeight, 42);
    EXPECT_FALSE(shape->scene);

    const auto inline_frame = markup(drawing("", "", SHAPE, "wp:inline"));
    // An inline frame with no wp:extent takes the shape's own 5 by 6 size and has no position.
    const auto kept = read_shape_frame(inline_frame.element());
    EXPECT_EQ(kept->size, (ImageSize{5, 6}));
    EXPECT_FALSE(kept->position);
    // Frames under other prefixes are not frames.
    EXPECT_FALSE(read_shape_frame(markup(drawing("", "", SHAPE, "x:inline")).element()));
    // Graphic data holding only a picture yields no shape frame.
    EXPECT_FALSE(read_shape_frame(markup(drawing("", "", "<pic:pic/>")).element()));
}

TEST(ShapeFrame, GroupsBecomeScenes) {
    const auto element = markup(drawing(
        "", R"(<wp:docPr title="" descr="d" decorative="1"/>)",
        std::string("<wpg:wgp><wpg:grpSpPr/>") + SHAPE + "<pic:pic/></wpg:wgp>", "wp:inline"));
    // The group holds one wps shape and one pic:pic, yet only one child shape is produced, so the
    // picture is not carried over as a child. docPr's empty title becomes no shape title; descr
    // and decorative="1" reach the scene.
    const auto shape = read_shape_frame(element.element());
    ASSERT_TRUE(shape);
    ASSERT_TRUE(shape->scene);
    EXPECT_EQ(shape->scene->root->kind, "group");
    EXPECT_EQ(shape->scene->title, "");  // a scene keeps an empty title
    EXPECT_EQ(shape->title, std::nullopt);
    EXPECT_EQ(shape->scene->description, "d");
    EXPECT_EQ(shape->scene->decorative, true);
    ASSERT_TRUE(shape->children);
    EXPECT_EQ(shape->children->size(), 1u);

    const auto several = markup("<a:graphicData><wps:wsp/><wps:wsp/><w:p/></a:graphicData>");
    // A graphicData with several direct shapes becomes a canvas. The w:p is skipped, leaving two
    // children, and the canvas root has no transform.
    const DrawingScene scene = build_drawing_scene(several.element());
    EXPECT_EQ(scene.root->kind, "canvas");
    EXPECT_EQ(scene.root->children->size(), 2u);
    EXPECT_EQ(scene.root->transform, std::nullopt);
    // Even with nothing inside, the canvas root gets a present, empty child list.
    const DrawingScene none = build_drawing_scene(markup("<a:graphicData/>").element());
    EXPECT_EQ(none.root->children, std::vector<DrawingSceneNode>{});
}

TEST(ShapeFrame, TextBoxTestAndExtent) {
    const auto box = markup(drawing("", "", "<wps:wsp><wps:txbx/></wps:wsp><wps:wsp/>"));
    // Only the first shape's txbx counts: the same text box in the second shape answers false.
    EXPECT_TRUE(drawing_has_text_box(box.element()));
    const auto second = markup(drawing("", "", "<wps:wsp/><wps:wsp><wps:txbx/></wps:wsp>"));
    EXPECT_FALSE(drawing_has_text_box(second.element()));
    // read_frame_extent gives no extent at all when one side is unreadable, whereas
    // read_shape_frame above kept cx and set cy to 0.
    EXPECT_EQ(read_frame_extent(markup(drawing("", R"(<wp:extent cx="1" cy="x"/>)", "")).element()),
              std::nullopt);
}

TEST(ChartFrame, Properties) {
    struct Case {
        const char* height;
        std::optional<double> expected;
    };
    // The chart reader accepts 0x and 0b prefixes, an uppercase X with a sign after it, and
    // surrounding spaces, and it keeps fractions. Blank text, a prefix with no digits, an
    // overflowing hex value and "inf" all leave the height absent.
    for (const Case& c : {Case{"0x10", 16}, Case{"0b101", 5}, Case{"0X+1f", 31}, Case{" 7.5 ", 7.5},
                          Case{"   ", std::nullopt}, Case{"0x", std::nullopt},
                          Case{"0x1FFFFFFFFFFFFFFFF", std::nullopt}, Case{"inf", std::nullopt}}) {
        Chart chart;
        const auto element =
            markup(drawing(std::string("relativeHeight=\"") + c.height + "\"",
                           R"(<wp:docPr descr="" decorative="true" hidden="1"/>)", ""));
        // The same height is written both to the chart and to its position. docPr's empty descr is
        // kept as empty. decorative="true" is not taken up. hidden="1" sets the position's hidden
        // flag. An anchor with no wrap element gets an inFront wrap.
        read_chart_frame_properties(chart, element.element());
        EXPECT_EQ(chart.relativeHeight, c.expected) << c.height;
        EXPECT_EQ(chart.position->relativeHeight, c.expected) << c.height;
        EXPECT_EQ(chart.description, "");
        EXPECT_EQ(chart.decorative, std::nullopt);
        EXPECT_EQ(chart.position->hidden, true);
        EXPECT_EQ(chart.position->horizontal, PositionAxis::named("column"));
        EXPECT_EQ(chart.wrap->type, "inFront");
    }
    Chart inline_chart;
    // An inline chart gets a default wrap but no position.
    read_chart_frame_properties(inline_chart, markup(drawing("", "", "", "wp:inline")).element());
    EXPECT_EQ(*inline_chart.wrap, ImageWrap{});
    EXPECT_FALSE(inline_chart.position);
}

TEST(PictureSources, FillsResolvedThroughThePartsRelationships) {
    const std::vector<PackageEntry> entries = {{"word/media/a.png", "abc"}};
    // The media entry lives at word/media/a.png, and the relationship target media/a.png reaches
    // it, so targets resolve relative to the word folder. rId2 is external and rId3 names media
    // that is not in the package; neither should resolve.
    const MediaCollection media = collect_media(entries);
    RelationshipMap relationships;
    relationships.insert({"rId1", "image", "media/a.png", std::nullopt});
    relationships.insert({"rId2", "image", "media/a.png", TargetMode::External});
    relationships.insert({"rId3", "image", "media/b.png", std::nullopt});

    Shape shape;
    shape.fillPaint = ShapeFillPaint{};
    shape.fillPaint->picture = new_picture_image("rId1");
    Shape child;
    child.fillPaint = ShapeFillPaint{};
    child.fillPaint->picture = new_picture_image("rId2");
    Shape nested;
    nested.strokePaint = ShapeStrokePaint{};
    nested.strokePaint->fill = ShapeFillPaint{};
    nested.strokePaint->fill->picture = new_picture_image("rId1");
    child.children = std::vector<Shape>{nested};
    shape.children = std::vector<Shape>{child};
    // Resolution walks child shapes and the fill inside a stroke paint, as the grandchild's stroke
    // fill shows.
    resolve_shape_picture_sources(shape, relationships, media);
    ASSERT_TRUE(shape.fillPaint->picture->src);
    // The expected URL is the image/png data URL of the entry's bytes "abc" in base64.
    EXPECT_EQ(shape.fillPaint->picture->src->view(), "data:image/png;base64,YWJj");
    // The source is the media entry's own text, not a copy.
    const MediaEntry* entry = media.find("word/media/a.png");
    EXPECT_EQ(shape.fillPaint->picture->src->view().data(), entry->dataUrl.data());
    // The child's fill uses the external rId2, so its source stays empty.
    EXPECT_FALSE((*shape.children)[0].fillPaint->picture->src);
    EXPECT_TRUE((*(*shape.children)[0].children)[0].strokePaint->fill->picture->src);

    // Past 32 levels nothing is resolved.
    Shape deep;
    // The leaf starts from the root's fill paint with its source cleared, so any source found
    // later could only come from resolving it again.
    deep.fillPaint = shape.fillPaint;
    deep.fillPaint->picture->src.reset();
    // After 33 wrappings the fill-bearing shape sits at level 33, counting the outermost shape as
    // level 0.
    for (int i = 0; i < 33; ++i) {
        Shape outer;
        outer.children = std::vector<Shape>{std::move(deep)};
        deep = std::move(outer);
    }
    resolve_shape_picture_sources(deep, relationships, media);
    const Shape* inner = &deep;
    while (inner->children) inner = &inner->children->front();
    EXPECT_FALSE(inner->fillPaint->picture->src);
}

TEST(DrawingIdentity, TitlesFlagsAndScene) {
    const std::string long_title(5000, 'x');
    struct Case {
        std::string markup;
        std::optional<std::string> title, description;
        std::optional<bool> decorative, hidden;
        std::optional<double> height;
    };
    // An empty docPr title leaves the title absent, and a:cNvPr's title is not taken, though its
    // descr is. docPr's decorative attribute is ignored. hidden comes from a:cNvPr. relativeHeight
    // " 5" with a leading space is rejected here, while "5" reads as 5. A cNvPr under x: is
    // ignored.
    const Case cases[] = {
        {R"(<wp:docPr title=""/><a:cNvPr title="inner" descr="alt"/>)", std::nullopt, "alt",
         std::nullopt, std::nullopt, std::nullopt},
        {R"(<wp:docPr decorative="true"/>)", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {R"(<wp:docPr/><q><adec:decorative val="0"/></q><a:cNvPr hidden="1"/>)", std::nullopt,
         std::nullopt, true, true, std::nullopt},
        {R"(<wp:anchor relativeHeight=" 5"/>)", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt},
        {R"(<wp:anchor relativeHeight="5"/><x:cNvPr title="other prefix"/>)", std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, 5},
    };
    for (const Case& c : cases) {
        Shape shape;
        drawingml::apply_drawing_identity(
            shape, markup("<w:drawing>" + c.markup + "</w:drawing>").element());
        EXPECT_EQ(shape.title, c.title) << c.markup;
        EXPECT_EQ(shape.description, c.description) << c.markup;
        EXPECT_EQ(shape.decorative, c.decorative) << c.markup;
        EXPECT_EQ(shape.hidden, c.hidden) << c.markup;
        EXPECT_EQ(shape.relativeHeight, c.height) << c.markup;
        ASSERT_TRUE(shape.scene);
        // Every applied drawing gets a version 1 scene with no root, and the scene's description
        // mirrors the shape's.
        EXPECT_EQ(shape.scene->version, 1);
        EXPECT_FALSE(shape.scene->root);
        EXPECT_EQ(shape.scene->description, shape.description);
    }
    Shape titled;
    drawingml::apply_drawing_identity(
        titled,
        markup("<w:drawing><wp:docPr title=\"" + long_title + "\"/></w:drawing>").element());
    // A 5000 character title is cut to 4096 characters.
    EXPECT_EQ(titled.title->size(), 4096u);
}

}  // namespace
