// Shapes, charts and text boxes: the blocks that draw something other than
// text runs.
#include <gtest/gtest.h>

#include <string>

#include "docx_layout/input/chart_block.hpp"
#include "docx_layout/input/shape_block.hpp"
#include "docx_layout/input/text_box_block.hpp"
#include "envelope_outcome.hpp"

namespace docx_layout {
namespace {

using testing::block_outcome;
using testing::Case;
using testing::null_elements;

// The shape members every case needs besides children, written as input text with spaced keys and
// integer numbers.
const std::string SHAPE_KEYS =
    R"("id": 1, "shapeType": "rect", "geometryPath": [], "width": 10, "height": 20)";
// The same members as the reader writes them back: no spaces, and numbers as doubles, so id 1
// becomes 1.0.
const std::string SHAPE =
    R"("id":1.0,"shapeType":"rect","geometryPath":[],"width":10.0,"height":20.0)";

// Joins the base members and the extra members text into one shape block object. The extra text
// must not be empty, because it follows a comma.
std::string shape_with(std::string_view members) {
    return R"({"kind": "shape", )" + SHAPE_KEYS + ", " + std::string(members) + "}";
}

// children is required and must be a sequence, and that rule holds again for each nested member. A
// nested member's kind key is ignored and not written. Null optional members such as fill or
// position are dropped, while fill and stroke come back as given. relativeHeight takes only
// non-negative integers and stays an integer, unlike the other numbers. The output follows the
// record's order, not the input's, so fill and stroke sit between geometryPath and width.
TEST(ShapeBlock, MembersAndRefusals) {
    // The written form of the base shape with empty children, shared by several cases.
    const std::string minimal = R"({"kind":"shape",)" + SHAPE + R"(,"children":[]})";
    // innerText entries lose their kind key and need an id. wrapDistances needs its sides, and a
    // missing right is what gets reported. In the array form the length counts the positions after
    // the kind: a shape has 30, and giving 29 is a length error. children is the fourteenth of
    // them.
    const Case cases[] = {
        {shape_with(R"("children": [])"), minimal},
        {R"({"kind": "shape", )" + SHAPE_KEYS + "}", "error: missing field `children`"},
        {shape_with(R"("children": null)"), "error: invalid type: null, expected a sequence"},
        {R"({"kind": "shape", "id": 1, "shapeType": "rect", "geometryPath": null, "width": 1, "height": 1, "children": []})",
         "error: invalid type: null, expected a sequence"},
        {R"({"kind": "shape", "id": 1, "width": 1, "height": 1, "children": []})",
         "error: missing field `shapeType`"},
        // A group's members need their own "children".
        {shape_with(R"("children": [{)" + SHAPE_KEYS + "}]"), "error: missing field `children`"},
        {shape_with(R"("children": [{"kind": "x", )" + SHAPE_KEYS + R"(, "children": []}])"),
         R"({"kind":"shape",)" + SHAPE + R"(,"children":[{)" + SHAPE + R"(,"children":[]}]})"},
        {shape_with(R"("children": [], "fill": null, "innerText": null, "position": null)"),
         minimal},
        {shape_with(R"("children": [], "fill": "x", "stroke": {"w": 1}, "geometryPath": [])"),
         "error: duplicate field `geometryPath`"},
        {shape_with(R"("children": [], "fill": "x", "stroke": {"w": 1})"),
         R"({"kind":"shape","id":1.0,"shapeType":"rect","geometryPath":[],"fill":"x","stroke":{"w":1},"width":10.0,"height":20.0,"children":[]})"},
        {shape_with(R"("children": [], "relativeHeight": 251658240)"),
         R"({"kind":"shape",)" + SHAPE + R"(,"children":[],"relativeHeight":251658240})"},
        {shape_with(R"("children": [], "relativeHeight": 2.0)"),
         "error: invalid type: floating point `2.0`, expected u64"},
        {shape_with(R"("children": [], "relativeHeight": -1)"),
         "error: invalid value: integer `-1`, expected u64"},
        {shape_with(
             R"("children": [], "wrapDistances": {"top": 1, "right": 2, "bottom": 3, "left": 4})"),
         R"({"kind":"shape",)" + SHAPE +
             R"(,"children":[],"wrapDistances":{"top":1.0,"right":2.0,"bottom":3.0,"left":4.0}})"},
        {shape_with(R"("children": [], "wrapDistances": {"top": 1})"),
         "error: missing field `right`"},
        {shape_with(
             R"("children": [], "innerText": [{"kind": "x", "id": 2, "runs": []}], "innerMeasures": [[[], 12]])"),
         R"({"kind":"shape",)" + SHAPE +
             R"(,"innerText":[{"id":2.0,"runs":[]}],"innerMeasures":[{"lines":[],"totalHeight":12.0}],"children":[]})"},
        {shape_with(R"("children": [], "innerText": [{"runs": []}])"), "error: missing field `id`"},
        {R"(["shape", null, 1, "rect", [], null, null, null, 10, 20)" + null_elements(4) + ", []" +
             null_elements(16) + "]",
         minimal},
        {R"(["shape", null, 1, "rect", [], null, null, null, 10, 20)" + null_elements(4) + ", []" +
             null_elements(15) + "]",
         "error: invalid length 29, expected struct ShapeBlock with 30 elements"},
    };
    for (const auto& c : cases) EXPECT_EQ(block_outcome(c.input), c.expected) << c.input;
}

// chart is required, but it may be null or any JSON value, which is written back unchanged, for
// example [5] or {}. position and behindDoc are kept. width may not be null, and relativeHeight
// refuses 1.0 because it is not an integer. The array form has 14 positions after the kind, and
// the chart value is the third.
TEST(ChartBlock, MembersAndRefusals) {
    const Case cases[] = {
        {R"({"kind": "chart", "id": 1, "chart": null, "width": 10, "height": 5})",
         R"({"kind":"chart","id":1.0,"chart":null,"width":10.0,"height":5.0})"},
        {R"({"kind": "chart", "id": 1, "chart": [5], "width": 10, "height": 5, "position": {}, "behindDoc": true})",
         R"({"kind":"chart","id":1.0,"chart":[5],"width":10.0,"height":5.0,"position":{},"behindDoc":true})"},
        {R"({"kind": "chart", "id": 1, "width": 10, "height": 5})", "error: missing field `chart`"},
        {R"({"kind": "chart", "id": 1, "chart": {}, "width": null, "height": 5})",
         "error: invalid type: null, expected f64"},
        {R"({"kind": "chart", "id": 1, "chart": {}, "width": 1, "height": 5, "relativeHeight": 1.0})",
         "error: invalid type: floating point `1.0`, expected u64"},
        {R"(["chart", null, 1, {}, 10, 5)" + null_elements(9) + "]",
         R"({"kind":"chart","id":1.0,"chart":{},"width":10.0,"height":5.0})"},
        {R"(["chart", null, 1, {}, 10, 5)" + null_elements(8) + "]",
         "error: invalid length 13, expected struct ChartBlock with 14 elements"},
    };
    for (const auto& c : cases) EXPECT_EQ(block_outcome(c.input), c.expected) << c.input;
}

// A null margins is dropped, but a margins object is refused when sides are missing, here reported
// as missing right. docStart is accepted but does not appear in the written text. Output follows
// the record's order, so fillColor comes before content and wrapType comes after it. Runs inside
// content keep their kind key. The array form has 22 positions after the kind, and content is the
// tenth.
TEST(TextBoxBlock, MembersAndRefusals) {
    const Case cases[] = {
        {R"({"kind": "textBox", "id": 1, "width": 10, "content": []})",
         R"({"kind":"textBox","id":1.0,"width":10.0,"content":[]})"},
        {R"({"kind": "textBox", "id": 1, "content": []})", "error: missing field `width`"},
        {R"({"kind": "textBox", "id": 1, "width": 10})", "error: missing field `content`"},
        {R"({"kind": "textBox", "id": 1, "width": 10, "content": null})",
         "error: invalid type: null, expected a sequence"},
        {R"({"kind": "textBox", "id": 1, "width": 10, "content": [], "margins": null, "docStart": 3})",
         R"({"kind":"textBox","id":1.0,"width":10.0,"content":[]})"},
        {R"({"kind": "textBox", "id": 1, "width": 10, "content": [], "margins": {"top": 4}})",
         "error: missing field `right`"},
        {R"({"kind": "textBox", "id": 1, "width": 10, "content": [{"id": 2, "runs": [{"kind": "text", "text": "a"}]}], "wrapType": "square", "fillColor": "red"})",
         R"({"kind":"textBox","id":1.0,"width":10.0,"fillColor":"red","content":[{"id":2.0,"runs":[{"kind":"text","text":"a"}]}],"wrapType":"square"})"},
        {R"(["textBox", null, 1, 10, null, null, null, null, null, null, [])" + null_elements(12) +
             "]",
         R"({"kind":"textBox","id":1.0,"width":10.0,"content":[]})"},
        {R"(["textBox", null, 1, 10, null, null, null, null, null, null, [])" + null_elements(11) +
             "]",
         "error: invalid length 21, expected struct TextBoxBlock with 22 elements"},
    };
    for (const auto& c : cases) EXPECT_EQ(block_outcome(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
