// The drawing records' JSON form: pictures and their parts, paint and
// outlines, path commands, shapes and scenes, text bodies and watermarks;
// messages in every flavour, what writers leave out or write as null, and
// generated records through every form.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "docx_parse/model_json/chart_json.hpp"
#include "docx_parse/model_json/drawing_items_json.hpp"
#include "docx_parse/model_json/drawing_paint_json.hpp"
#include "docx_parse/model_json/full_paint_json.hpp"
#include "docx_parse/model_json/image_frame_json.hpp"
#include "docx_parse/model_json/image_json.hpp"
#include "docx_parse/model_json/run_json.hpp"
#include "docx_parse/model_json/shape_json.hpp"
#include "docx_parse/model_json/watermark_json.hpp"
#include "model_json_support.hpp"
#include "ooxml_drawingml/chart/model/chart_json.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;
using model_json_test::expect_reads;
using model_json_test::Expected;

// An array of n elements: the given ones at their positions, null elsewhere.
std::string array_of(int n, std::initializer_list<std::pair<int, const char*>> given = {}) {
    // Each position starts as null and takes the value of any matching pair. If a position is
    // given twice, the later pair wins. For example, array_of(3, {{1, "x"}}) gives
    // "[null,x,null]".
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i) text += ",";
        const char* element = "null";
        for (const auto& [at, value] : given) {
            if (at == i) element = value;
        }
        text += element;
    }
    return text + "]";
}

std::string image_array(int n) {
    // The tag, an empty rId, a zero size and an inline wrap are placed at positions 0, 3, 9 and
    // 11. The tests below give this 26 or 28 elements, one short of or one over the 27 an image
    // takes.
    return array_of(n, {{0, R"("image")"},
                        {3, R"("")"},
                        {9, R"({"width":0,"height":0})"},
                        {11, R"({"type":"inline"})"}});
}

std::string shape_array(int n) {
    // Fills the tag, the shape type and a zero size. A shape takes 27 elements, and the test below
    // passes 28.
    return array_of(n, {{0, R"("shape")"}, {1, R"("rect")"}, {5, R"({"width":0,"height":0})"}});
}

TEST(DrawingJson, Pictures) {
    expect_reads(IMAGE, "{}", {"missing field `type`"}, "image");
    expect_reads(IMAGE, R"({"type":"image"})", {"missing field `rId`"}, "image");
    // Being one short of 27 gives the same message in every reader flavour.
    expect_reads(IMAGE, image_array(26),
                 {"invalid length 26, expected struct Image with 27 elements"}, "image");
    // Being one over gives a different message in each flavour: one for the tree, one for buffered
    // content and one for text.
    expect_reads(IMAGE, image_array(28),
                 {"invalid length 28, expected fewer elements in array",
                  "invalid length 28, expected 27 elements in sequence", "trailing characters"},
                 "image");
    // A default image writes only its required members. The empty rId is still written, and the
    // zero size is written as 0.0.
    EXPECT_EQ(
        json::to_text(Image{}, IMAGE),
        R"({"type":"image","rId":"","size":{"width":0.0,"height":0.0},"wrap":{"type":"inline"}})");
    expect_reads(IMAGE_SIZE, "{}", {"missing field `width`"}, "size");
    expect_reads(IMAGE_POSITION, array_of(7, {{6, R"({"relativeTo":"column"})"}}),
                 {"invalid length 7, expected struct ImagePosition with 8 elements"}, "position");
    expect_reads(IMAGE_WRAP_POINT, "[1]",
                 {"invalid length 1, expected struct ImageWrapPoint with 2 elements"}, "point");
    // In the array form, crop takes left as its first number. Reading four numbers gives back the
    // four fields in declared order.
    const auto crop = json::read_text("[0.1,0.2,0.3,0.4]", IMAGE_CROP);
    EXPECT_EQ(*crop, (ImageCrop{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(crop->left, 0.1);
    // Padding keeps a different order: top comes first and left comes third.
    const auto padding = json::read_text("[0.1,0.2,0.3,0.4]", IMAGE_PADDING);
    EXPECT_EQ(padding->top, 0.1);
    EXPECT_EQ(padding->left, 0.3);
    ImageHyperlink link;
    link.doc_location = "here";
    // The key doc_location is written exactly as it stands, not renamed.
    EXPECT_EQ(json::to_text(link, IMAGE_HYPERLINK), R"({"doc_location":"here"})");
}

TEST(DrawingJson, PaintAndPaths) {
    LineEnd end;
    end.type = "arrow";
    // A line end writes an absent width and length as explicit nulls, and the text reads back
    // equal.
    EXPECT_EQ(json::to_text(end, LINE_END), R"({"type":"arrow","width":null,"length":null})");
    EXPECT_EQ(*json::read_text(json::to_text(end, LINE_END), LINE_END), end);
    StrokeEnd stroke_end;
    // An empty stroke end writes no members at all, unlike the line end above.
    EXPECT_EQ(json::to_text(stroke_end, STROKE_END), "{}");
    expect_reads(GRADIENT_FILL, R"({"type":"linear"})", {"missing field `stops`"}, "gradient");
    // A gradient stop's colour may not be null, even though the stop object itself is present.
    expect_reads(GRADIENT_FILL, R"({"type":"linear","stops":[{"position":1,"color":null}]})",
                 {"invalid type: null, expected struct ColorValue"}, "gradient");
    // Eighteen nulls are one short of the 19 that paint takes.
    expect_reads(SHAPE_FILL_PAINT, array_of(18),
                 {"invalid length 18, expected struct ShapeFillPaint with 19 elements"}, "paint");

    struct Case {
        const char* input;
        Expected expected;
    };
    // Where a case lists three messages, they are in flavour order: tree, buffered content, text.
    // A case with a single message expects it from every flavour.
    const Case paths[] = {
        {R"({"type":"quad","cpx":1,"cpy":2,"x":3,"y":4})", {"ok"}},
        // A position stands for the tag in buffered content only.
        {R"({"type":2,"cpx":1,"cpy":2,"x":3,"y":4})",
         {"invalid type: integer `2`, expected variant identifier", "ok",
          "invalid type: integer `2`, expected variant identifier"}},
        {R"({"type":5})",
         {"invalid type: integer `5`, expected variant identifier",
          "invalid value: integer `5`, expected variant index 0 <= i < 5",
          "invalid type: integer `5`, expected variant identifier"}},
        {R"({"type":"Move"})",
         {"unknown variant `Move`, expected one of `move`, `line`, `quad`, `cubic`, `close`"}},
        {R"(["close",1])", {"invalid length 1, expected 0 elements in sequence"}},
        {"{}", {"missing field `type`"}},
        {R"({"type":"close","x":1})", {"ok"}},
        {R"({"type":-1})", {"invalid type: integer `-1`, expected variant identifier"}},
        {R"({"type":null})", {"invalid type: null, expected variant identifier"}},
    };
    for (const Case& c : paths) expect_reads(GEOMETRY_PATH_COMMAND, c.input, c.expected, "path");
    // The path writes each command as an object with its tag first. The integer coordinates of the
    // cubic are written as doubles.
    const GeometryPath path{ooxml_drawingml::PathClose{},
                            ooxml_drawingml::PathCubic{1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(
        json::to_text(path, GEOMETRY_PATH),
        R"([{"type":"close"},{"type":"cubic","cp1x":1.0,"cp1y":2.0,"cp2x":3.0,"cp2y":4.0,"x":5.0,"y":6.0}])");
}

TEST(DrawingJson, ShapesScenesAndTextBodies) {
    // Setting only the size on a default Shape makes it equal to what this text reads, so the
    // default shape type matches "rect".
    const auto minimal = json::read_text(
        R"({"type":"shape","shapeType":"rect","size":{"width":1,"height":2}})", SHAPE);
    ASSERT_TRUE(minimal);
    Shape expected;
    expected.size = {1, 2};
    EXPECT_EQ(*minimal, expected);
    expect_reads(SHAPE, R"({"shapeType":"rect"})", {"missing field `type`"}, "shape");
    expect_reads(SHAPE, shape_array(28),
                 {"invalid length 28, expected fewer elements in array",
                  "invalid length 28, expected 27 elements in sequence", "trailing characters"},
                 "shape");
    // A child shape is held to the same required fields as the top-level shape, and the error
    // names the missing size.
    expect_reads(SHAPE,
                 R"({"type":"shape","shapeType":"rect","size":{"width":1,"height":2},)"
                 R"("children":[{"type":"shape","shapeType":"rect"}]})",
                 {"missing field `size`"}, "child");
    Shape empty_path;
    // A geometry path that is present but empty must come back present after the round trip, not
    // as absent.
    empty_path.geometryPath = GeometryPath{};
    EXPECT_EQ(*json::read_text(json::to_text(empty_path, SHAPE), SHAPE), empty_path);

    // A group in a group, and a scene whose shape has a scene of its own.
    Shape inner;
    inner.children = std::vector<Shape>{Shape{}};
    Shape outer;
    outer.children = std::vector<Shape>{inner};
    DrawingSceneNode node;
    node.kind = "shape";
    node.shape = outer;
    Shape nested = outer;
    // Each pass attaches a scene to nested whose root holds the previous nested, and then points
    // node at the new nested. After five passes there are scenes five levels deep.
    for (int depth = 0; depth < 5; ++depth) {
        DrawingScene scene;
        scene.version = 1;
        scene.root = node;
        nested.scene = scene;
        node.shape = nested;
    }
    EXPECT_EQ(model_json_test::round_trip(nested, SHAPE), "ok");
    // Ten nulls are one short of the 11 a scene transform takes.
    expect_reads(SCENE_TRANSFORM, array_of(10),
                 {"invalid length 10, expected struct SceneTransform with 11 elements"},
                 "transform");

    // Text body properties require margins, and null is not accepted in their place.
    expect_reads(SHAPE_TEXT_BODY_PROPERTIES, "{}", {"missing field `margins`"}, "properties");
    expect_reads(SHAPE_TEXT_BODY_PROPERTIES, R"({"margins":null})",
                 {"invalid type: null, expected struct RelativeRect"}, "properties");
    // An empty text body still writes its content as an empty array.
    EXPECT_EQ(json::to_text(ShapeTextBody{}, SHAPE_TEXT_BODY), R"({"content":[]})");
    // A box's blocks read as blocks, in any member order, and are written
    // with their members in key order, as free values always were.
    const auto unordered = json::read_text(
        R"({"content":[{"type":"paragraph","content":[],"formatting":{"alignment":"left"},"z":1}]})",
        SHAPE_TEXT_BODY);
    ASSERT_TRUE(unordered) << unordered.error().message();
    // The written text drops "z" and gives the paragraph's members in key order.
    EXPECT_EQ(
        json::to_text(*unordered, SHAPE_TEXT_BODY),
        R"({"content":[{"content":[],"formatting":{"alignment":"left"},"type":"paragraph"}]})");
    // Writing by way of the tree gives the same text as writing directly.
    EXPECT_EQ(json::to_text(json::to_value(*unordered, SHAPE_TEXT_BODY)),
              json::to_text(*unordered, SHAPE_TEXT_BODY));
    EXPECT_EQ(model_json_test::round_trip(*unordered, SHAPE_TEXT_BODY), "ok");
    // What is no block is refused where it stands, not at the save.
    for (const char* entry : {R"("text")", "3", R"({"type":"run"})"}) {
        const std::string input = std::string(R"({"content":[)") + entry + "]}";
        EXPECT_FALSE(json::read_text(input, SHAPE_TEXT_BODY)) << input;
    }
}

TEST(DrawingJson, ShapeFieldsTransformsEffectsAndStops) {
    // This holds every member a shape requires. It is left open so that cases can append members
    // and close the object themselves.
    const std::string head = R"({"type":"shape","shapeType":"rect","size":{"width":1,"height":2})";
    struct Case {
        std::string input;
        Expected expected;
    };
    const Case shapes[] = {
        {R"({"type":"shape"})", {"missing field `shapeType`"}},
        {R"({"type":"","shapeType":"","size":null})",
         {"invalid type: null, expected struct ImageSize"}},
        {R"({"type":7,"shapeType":"rect","size":{"width":1,"height":2}})",
         {"invalid type: integer `7`, expected a string"}},
        {head + R"(,"relativeHeight":7})", {"ok"}},
        {head + R"(,"relativeHeight":"7"})", {"invalid type: string \"7\", expected f64"}},
        {head + R"(,"children":{}})", {"invalid type: map, expected a sequence"}},
        // A tree holds a key once: the later value has replaced the first.
        {head + R"(,"id":null,"id":"a"})", {"ok", "duplicate field `id`"}},
        {R"({"type":"shape","ShapeType":"rect","size":{"width":1,"height":2}})",
         {"missing field `shapeType`"}},
        {head + R"(,"effects":["glow"]})",
         {"invalid type: string \"glow\", expected struct ShapeEffect"}},
        {head + R"(,"transform":[90,true]})",
         {"invalid length 2, expected struct Transform2D with 3 elements"}},
    };
    for (const Case& c : shapes) expect_reads(SHAPE, c.input, c.expected, "shape");
    // An integer relativeHeight reads as the double 7.0.
    EXPECT_EQ(json::read_text(head + R"(,"relativeHeight":7})", SHAPE)->relativeHeight, 7.0);
    // Every field of a 2D transform is optional, so an empty object reads as the default.
    EXPECT_EQ(*json::read_text("{}", TRANSFORM_2D), Transform2D{});

    // In the array form a paint stop takes its position first and its colour second.
    const auto stop = json::read_text(R"([0.25,{"rgb":"FF0000"}])", PAINT_STOP);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->position, 0.25);
    EXPECT_EQ(stop->color->rgb, "FF0000");
    // With the two elements swapped, the colour map sits where the number is expected and is
    // refused.
    expect_reads(PAINT_STOP, R"([{"rgb":"FF0000"},0.25])", {"invalid type: map, expected f64"},
                 "stop");
    EXPECT_EQ(*json::read_text("{}", PAINT_STOP), PaintStop{});
}

TEST(DrawingJson, SceneForms) {
    // Empty scenes and empty scene nodes read from "{}" write back as "{}". A null root behaves
    // the same as a missing one.
    EXPECT_EQ(json::to_text(*json::read_text("{}", DRAWING_SCENE), DRAWING_SCENE), "{}");
    EXPECT_EQ(json::to_text(*json::read_text("{}", DRAWING_SCENE_NODE), DRAWING_SCENE_NODE), "{}");
    EXPECT_EQ(json::to_text(*json::read_text(R"({"root":null})", DRAWING_SCENE), DRAWING_SCENE),
              "{}");
    // Eleven nulls read as a default scene transform.
    EXPECT_EQ(*json::read_text(array_of(11), SCENE_TRANSFORM), SceneTransform{});
    // A canvas with an empty children array keeps that array when written back.
    const std::string canvas = R"({"kind":"canvas","children":[]})";
    EXPECT_EQ(json::to_text(*json::read_text(canvas, DRAWING_SCENE_NODE), DRAWING_SCENE_NODE),
              canvas);
    // Nested groups with their member order as written come back as the same text.
    const std::string groups =
        R"({"kind":"group","children":[{"kind":"shape"},{"kind":"group","children":)"
        R"([{"kind":"ink"}]}]})";
    EXPECT_EQ(json::to_text(*json::read_text(groups, DRAWING_SCENE_NODE), DRAWING_SCENE_NODE),
              groups);
    // The tree keeps the last "kind" and reads without error. The other flavours refuse the
    // repeated key.
    expect_reads(DRAWING_SCENE_NODE, R"({"kind":"group","kind":"shape"})",
                 {"ok", "duplicate field `kind`"}, "node");

    // The array form of a line command is its tag followed by x and y.
    const auto line = json::read_text(R"(["line",0.5,1])", GEOMETRY_PATH_COMMAND);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, GeometryPathCommand{(ooxml_drawingml::PathLine{0.5, 1})});
    // An empty effect writes no members.
    EXPECT_EQ(json::to_text(ShapeEffect{}, SHAPE_EFFECT), "{}");
}

// The scene reader stops 32 groups below the root; a scene that deep, each
// group holding a shape, still round-trips.
TEST(DrawingJson, ScenesAtTheReadersDepthRoundTrip) {
    // The loop starts from a single shape and, 32 times, moves the current node into the children
    // of a new group. The shape ends up 32 groups below the outermost node.
    DrawingSceneNode node;
    node.kind = "shape";
    node.shape = Shape{};
    for (int depth = 0; depth < 32; ++depth) {
        DrawingSceneNode group;
        group.kind = "group";
        group.children = std::vector<DrawingSceneNode>{node};
        node = std::move(group);
    }
    Shape shape;
    shape.scene = DrawingScene{};
    // The scene is set first, so root is assigned to a scene that already exists.
    shape.scene->root = node;
    EXPECT_EQ(model_json_test::round_trip(shape, SHAPE), "ok");
}

// A scene nested far deeper than any stack allows, as a tree in memory (its
// own release does not recurse) and as text: each reader refuses it.
TEST(DrawingJson, DeepScenesStopAtTheNestingBudget) {
    // Each pass moves the tree built so far into the children of a new object. The tree is built
    // from the inside out without recursion, and its only key is "children".
    constexpr int DEPTH = 100000;
    json::Value tree = json::Object{};
    for (int depth = 0; depth < DEPTH; ++depth) {
        json::Array children;
        children.push_back(std::move(tree));
        json::Object parent;
        parent.insert_or_assign("children", json::Value(std::move(children)));
        tree = json::Value(std::move(parent));
    }
    // The tree reader gives exactly this message.
    const auto from_tree = json::read_value(tree, DRAWING_SCENE_NODE);
    ASSERT_FALSE(from_tree);
    EXPECT_EQ(from_tree.error().message(), "recursion limit exceeded");

    std::string text;
    // The text opens 100000 objects with children arrays, puts one empty object at the centre, and
    // then closes them all.
    for (int depth = 0; depth < DEPTH; ++depth) text += R"({"children":[)";
    text += "{}";
    for (int depth = 0; depth < DEPTH; ++depth) text += "]}";
    const auto from_text = json::read_text(text, DRAWING_SCENE_NODE);
    ASSERT_FALSE(from_text);
    // For text only containment is checked, so the message may carry more than these words.
    EXPECT_NE(from_text.error().message().find("recursion limit exceeded"), std::string::npos);
}

TEST(DrawingJson, Watermarks) {
    struct Case {
        const char* input;
        const char* message;
    };
    // Each input has one expected message, and every flavour must give it.
    const Case cases[] = {
        {R"({"kind":"Text"})", "unknown variant `Text`, expected `text` or `picture`"},
        {R"({"kind":"picture","washout":false})", "missing field `scale`"},
        {R"({"kind":"picture","scale":1})", "missing field `washout`"},
        {R"({"kind":"text","scale":1,"washout":false})", "missing field `text`"},
        {"{}", "missing field `kind`"},
        {"[]", "missing field `kind`"},
        {R"(["text","a","b","c",true,"diagonal",36])", "ok"},
        {R"(["text","a","b","c",true,"diagonal"])",
         "invalid length 5, expected struct variant Watermark::Text with 6 elements"},
        {R"({"kind":1})", "invalid type: integer `1`, expected variant identifier"},
        {"7", "invalid type: integer `7`, expected internally tagged enum Watermark"},
        {R"("text")", "invalid type: string \"text\", expected internally tagged enum Watermark"},
    };
    for (const Case& c : cases) expect_reads(WATERMARK, c.input, {c.message}, "watermark");
    Watermark mark{PictureWatermark{}};
    // The tag is written first, so the text starts with "kind" followed by the picture variant.
    EXPECT_TRUE(json::to_text(mark, WATERMARK).starts_with(R"({"kind":"picture")"));
}

TEST(DrawingJson, HorizontalRules) {
    HorizontalRule rule;
    rule.color = "#C0C0C0";
    const std::string written = json::to_text(rule, HORIZONTAL_RULE);
    // The expected text shows the defaults: a height of 19050.0, center alignment, noShade false
    // and an empty xml. The absent widths are written as null.
    EXPECT_EQ(written, R"({"width":null,"widthPercent":null,"height":19050.0,"alignment":"center",)"
                       R"("noShade":false,"color":"#C0C0C0","xml":""})");
    EXPECT_EQ(*json::read_text(written, HORIZONTAL_RULE), rule);
    // Six elements are one short of the seven a rule takes, even with the later fields filled.
    expect_reads(HORIZONTAL_RULE,
                 array_of(6, {{2, "1"}, {3, R"("left")"}, {4, "false"}, {5, R"("#000000")"}}),
                 {"invalid length 6, expected struct HorizontalRule with 7 elements"}, "rule");
}

// A drawing record that fails to read fails its run item with its own message.
TEST(DrawingJson, RunItemsFailWithTheirDrawingsMessage) {
    struct Case {
        const char* input;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type":"chart","chart":{"type":"chart"}})", "missing field `chartType`"},
        {R"({"type":"drawing","image":{"type":"image","rId":"r"}})", "missing field `size`"},
        {R"({"type":"shape","shape":{"type":"shape","shapeType":"rect","size":{"width":1}}})",
         "missing field `height`"},
        {R"({"type":"shape","shape":{"type":"shape","shapeType":"rect","size":{"width":1,"height":1}}})",
         "ok"},
    };
    for (const Case& c : cases) expect_reads(RUN_CONTENT, c.input, {c.message}, "run item");
}

TEST(DrawingJson, NumbersNeverWrittenAsNullAreKeptFinite) {
    // The colour is set so that the series has it filled. The infinite x value is the one under
    // test.
    ooxml_drawingml::chart::ChartSeries series;
    series.color = "#000000";
    series.xValues = std::vector<double>{1, std::numeric_limits<double>::infinity(), 2};
    const std::string text = json::to_text(series, ooxml_drawingml::chart::CHART_SERIES);
    // The infinite element comes out as null inside the xValues array, and the finite values are
    // written as doubles.
    EXPECT_NE(text.find(R"("xValues":[1.0,null,2.0])"), std::string::npos) << text;
    // The tree made from the same series, turned into text, gives the same array.
    const std::string tree =
        json::to_text(json::to_value(series, ooxml_drawingml::chart::CHART_SERIES));
    EXPECT_NE(tree.find(R"("xValues":[1.0,null,2.0])"), std::string::npos) << tree;
}

TEST(DrawingJson, GeneratedRecordsRoundTripThroughEveryForm) {
    // Each of the 40 passes seeds a new filler with its index. The same filler then fills one
    // record of each kind in turn, and ASSERT stops at the first failure and reports the index.
    for (std::uint32_t i = 0; i < 40; ++i) {
        model_json_test::RecordFiller filler(i);
        Image image;
        filler.fill(image);
        ASSERT_EQ(model_json_test::round_trip(image, IMAGE), "ok") << i;
        Shape shape;
        filler.fill(shape);
        ASSERT_EQ(model_json_test::round_trip(shape, SHAPE), "ok") << i;
        ShapeFillPaint paint;
        filler.fill(paint);
        ASSERT_EQ(model_json_test::round_trip(paint, SHAPE_FILL_PAINT), "ok") << i;
        Watermark mark;
        filler.fill(mark);
        ASSERT_EQ(model_json_test::round_trip(mark, WATERMARK), "ok") << i;
        HorizontalRule rule;
        filler.fill(rule);
        ASSERT_EQ(model_json_test::round_trip(rule, HORIZONTAL_RULE), "ok") << i;
        Chart chart;
        filler.fill(chart);
        ASSERT_EQ(model_json_test::round_trip(chart, CHART), "ok") << i;
    }
}

}  // namespace
}  // namespace docx_parse
