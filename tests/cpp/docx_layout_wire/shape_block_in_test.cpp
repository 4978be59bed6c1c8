// Shape blocks read back from the build input: beneath the "shape" kind
// (buffered), as a group's children, and straight from a value tree as an
// image run's inline shape is read when drawn.
#include "docx_layout/wire/shape_block_in.hpp"

#include <gtest/gtest.h>

#include "docx_layout/wire/block_in.hpp"
#include "platform/json/text_reader.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

namespace json = platform::json;
using wire_test::expect_both_paths;
using wire_test::read_back;
using wire_test::read_buffered;
using wire_test::TwoPathCase;
using wire_test::WireCase;

// This is the text written after sdtGroups and id for a shape given only its id: empty lists and
// zero width and height. Expected strings are built from it.
constexpr const char* EMPTY_SHAPE_TAIL =
    R"("geometryPath":[],"width":0.0,"height":0.0,"innerText":[],"innerMeasures":[],"children":[],"effects":[]})";

// The id is spliced in as raw JSON text, so callers pass "3", "null" or a quoted string.
std::string empty_shape(const std::string& id) {
    return R"({"sdtGroups":[],"id":)" + id + "," + EMPTY_SHAPE_TAIL;
}

// The id key must be present, though its value may be null. Optional keys that are null or
// unknown, such as x, fill, scene and wrapText, are dropped. The array form is positional
// (sdtGroups, id, shapeType, ...) with thirty slots. Width and the list keys refuse null even
// though they have defaults. relativeHeight is a u64 and docStart an i64.
TEST(ShapeBlockIn, OnlyIdIsRequired) {
    const TwoPathCase cases[] = {
        {R"({"id":3})", empty_shape("3")},
        {R"({"id":null,"x":null,"fill":null,"scene":null,"wrapText":"both","wrapDistances":{"top":1}})",
         empty_shape("null")},
        {R"([[],"s1","rect"])",
         R"({"sdtGroups":[],"id":"s1","shapeType":"rect",)" + std::string(EMPTY_SHAPE_TAIL).substr(0)},
        {"{}", "error: missing field `id`"},
        {"[[]]", "error: invalid length 1, expected struct ShapeBlockIn with 30 elements"},
        {"[]", "error: invalid length 1, expected struct ShapeBlockIn with 30 elements"},
        {R"({"id":1,"width":null})", "error: invalid type: null, expected f64"},
        {R"({"id":1,"children":null})", "error: invalid type: null, expected a sequence"},
        {R"({"id":1,"effects":null})", "error: invalid type: null, expected a sequence"},
        {R"({"id":1,"relativeHeight":-1})", "error: invalid value: integer `-1`, expected u64"},
        {R"({"id":1,"docStart":2.5})", "error: invalid type: floating point `2.5`, expected i64"},
        {R"({"id":1,"fill":"solid"})",
         R"(error: invalid type: string "solid", expected struct ShapeFillIn)"},
        {R"({"id":1,"transform":90})", "error: invalid type: integer `90`, expected struct ShapeTransformIn"},
        {R"({"id":1,"position":[null]})",
         "error: invalid length 1, expected struct ImageRunPosition with 6 elements"},
        {R"({"id":1,"geometryPath":[{"type":"arc"}]})",
         "error: unknown variant `arc`, expected one of `move`, `line`, `quad`, `cubic`, `close`"},
        {"7", "error: invalid type: integer `7`, expected struct ShapeBlockIn"},
    };
    for (const auto& c : cases) expect_both_paths(c, SHAPE_BLOCK_IN);

    // This builds a 31-slot array: sdtGroups [], id 1, lists at slots 3, 11 to 13 and 15, zeros at
    // 7 and 8, and null elsewhere. The read therefore reaches the length check, and 2 fixed slots
    // plus 29 from the loop make one too many.
    std::string thirty_one = "[[],1";
    for (int i = 2; i < 31; ++i)
        thirty_one += (i == 3 || (i >= 11 && i <= 13) || i == 15) ? ",[]"
                      : (i == 7 || i == 8)                        ? ",0"
                                                                  : ",null";
    thirty_one += "]";
    // The buffered path and the value-tree path word the same over-long array differently.
    EXPECT_EQ(read_buffered(thirty_one, SHAPE_BLOCK_IN),
              "error: invalid length 31, expected 30 elements in sequence");
    EXPECT_EQ(read_back(thirty_one, SHAPE_BLOCK_IN),
              "error: invalid length 31, expected fewer elements in array");
}

// This parses text to a value tree and reads it as a shape. A failure is recorded by EXPECT_TRUE
// but still returns a default ShapeBlockIn, so later assertions run on an empty record instead of
// crashing.
ShapeBlockIn read_shape(const char* text) {
    auto tree = json::parse_value(text);
    EXPECT_TRUE(tree) << text;
    auto read = json::read_value(std::move(*tree), SHAPE_BLOCK_IN);
    EXPECT_TRUE(read) << (read ? "" : read.error().message());
    return read ? std::move(*read) : ShapeBlockIn{};
}

// Integers read into doubles (x -3 becomes -3.0), and keys that are absent (y, flipV) stay
// nullopt. effects keeps elements of any type, null included, so it has two entries. scene,
// textBodyProperties and effectExtent are only checked for presence.
TEST(ShapeBlockIn, FieldsReadIntoTheirRecords) {
    const ShapeBlockIn shape = read_shape(R"({
        "id": "g1", "shapeType": "rect", "width": 100, "height": 50.5, "x": -3,
        "geometryPath": [{"type": "move", "x": 0, "y": 0}, {"type": "close"}],
        "fill": {"type": "solid", "color": "#ff0000"},
        "stroke": {"width": 2, "customDash": [3, 1]},
        "transform": {"rotation": 45, "flipH": true},
        "innerText": [{"id": 9, "runs": [{"kind": "text", "text": "hi"}]}],
        "innerMeasures": [{"lines": [], "totalHeight": 12}],
        "scene": {"root": {"id": "s"}}, "effects": [1, null],
        "textBodyProperties": {"anchor": "ctr"}, "effectExtent": {"l": 1},
        "relativeHeight": 5, "hidden": true, "docStart": -3, "pmEnd": 8,
        "position": {"horizontal": {"relativeTo": "page", "posOffset": 10}, "behindDoc": true},
        "behindDoc": true, "wrapType": "square", "title": "t", "description": "d"})");
    // The id is held as a JSON value, so the string id compares against Value("g1").
    EXPECT_EQ(shape.id, json::Value("g1"));
    ASSERT_EQ(shape.geometry_path.size(), 2u);
    EXPECT_EQ(shape.geometry_path[0].command, ShapePathVariant(PathMove{0, 0}));
    ASSERT_TRUE(shape.fill);
    EXPECT_EQ(shape.fill->color, "#ff0000");
    ASSERT_TRUE(shape.stroke);
    EXPECT_EQ(shape.stroke->custom_dash, (std::vector<double>{3, 1}));
    ASSERT_TRUE(shape.transform);
    EXPECT_EQ(shape.transform->rotation, 45.0);
    EXPECT_EQ(shape.transform->flip_v, std::nullopt);
    EXPECT_EQ(shape.x, -3.0);
    EXPECT_EQ(shape.y, std::nullopt);
    ASSERT_EQ(shape.inner_text.size(), 1u);
    EXPECT_EQ(shape.inner_text[0].runs.size(), 1u);
    ASSERT_EQ(shape.inner_measures.size(), 1u);
    EXPECT_EQ(shape.inner_measures[0].total_height, 12.0);
    EXPECT_EQ(shape.effects.size(), 2u);
    EXPECT_TRUE(shape.scene && shape.text_body_properties && shape.effect_extent);
    EXPECT_EQ(shape.relative_height, 5u);
    EXPECT_EQ(shape.hidden, true);
    EXPECT_EQ(shape.doc_start, -3);
    EXPECT_EQ(shape.pm_end, 8);
    ASSERT_TRUE(shape.position);
    EXPECT_EQ(shape.position->behind_doc, true);  // a shape keeps all six keys
    EXPECT_EQ(shape.wrap_type, "square");
}

// Children nest to any depth shown here. A child's stray "kind" key is ignored. A grandchild
// without an id fails the whole read, with the same message on both paths.
TEST(ShapeBlockIn, GroupsNestAndAChildWithoutIdFailsItsParent) {
    const ShapeBlockIn group = read_shape(
        R"({"id":1,"children":[{"id":2,"children":[{"id":3,"width":4}]},{"id":5,"kind":"shape"}]})");
    ASSERT_EQ(group.children.size(), 2u);
    ASSERT_EQ(group.children[0].children.size(), 1u);
    EXPECT_EQ(group.children[0].children[0].width, 4.0);
    EXPECT_EQ(group.children[1].id, json::Value(5));

    const char* deep_orphan = R"({"id":1,"children":[{"id":2,"children":[{"width":4}]}]})";
    EXPECT_EQ(read_buffered(deep_orphan, SHAPE_BLOCK_IN), "error: missing field `id`");
    EXPECT_EQ(read_back(deep_orphan, SHAPE_BLOCK_IN), "error: missing field `id`");
}

// A "shape" kind tag wraps the shape record. substr(1) drops the empty shape's opening brace so
// "kind" can lead. On this buffered path a path command's integer type is an index into five
// variants: 1 reads as line, and 5 is out of range.
TEST(ShapeBlockIn, AsABlockKind) {
    const WireCase cases[] = {
        {R"({"kind":"shape","id":3})", R"({"kind":"shape",)" + empty_shape("3").substr(1)},
        {R"({"kind":"shape"})", "error: missing field `id`"},
        {R"(["shape",[]])", "error: invalid length 1, expected struct ShapeBlockIn with 30 elements"},
        {R"({"kind":"shape","id":1,"geometryPath":[{"type":1,"x":3,"y":4}]})",
         R"({"kind":"shape","sdtGroups":[],"id":1,"geometryPath":[{"type":"line","x":3,"y":4}],)" +
             std::string(EMPTY_SHAPE_TAIL).substr(std::string(R"("geometryPath":[],)").size())},
        {R"({"kind":"shape","id":1,"geometryPath":[{"type":5}]})",
         "error: invalid value: integer `5`, expected variant index 0 <= i < 5"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_buffered(c.input, BLOCK_IN), c.expected) << c.input;
    // Blocks of the measured list come from the value tree, where a kind and
    // a path command's tag must be words.
    EXPECT_EQ(read_back(R"({"kind":4,"id":5})", BLOCK_IN),
              "error: invalid type: integer `4`, expected variant identifier");
    // The same integer kind that the value tree refuses reads as shape on the buffered path.
    EXPECT_EQ(read_buffered(R"({"kind":4,"id":5})", BLOCK_IN),
              R"({"kind":"shape",)" + empty_shape("5").substr(1));
}

}  // namespace
}  // namespace docx_layout
