// Records written back as JSON text read again to the same records: runs of
// every kind, an image run's inline shape with its own paragraphs and child
// shapes, and a paragraph's attributes.
#include <gtest/gtest.h>

#include <string>

#include "docx_layout/input/paragraph_block.hpp"
#include "docx_layout/input/shape_block.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_layout {
namespace {

namespace json = platform::json;

// A paragraph with one run of each kind, the lineBreak in array form and an unknown comment kind.
// It also holds an image run whose inline group shape has inner paragraphs, inner measures and two
// levels of child shapes. An inner paragraph carries its own image run with an inline shape, so
// the records nest paragraphs inside shapes inside paragraphs.
const char* const NESTED_PARAGRAPH = R"({
  "sdtGroups": [{"id": "g", "sdtType": "richText", "controlState": {"b": 1, "a": 2.5}}],
  "id": "p1", "paraId": "0A0B0C0D", "pmStart": 0, "pmEnd": 40,
  "attrs": {"alignment": "justify", "spacing": {"before": 6, "after": 0}, "tabs": [],
            "horizontalRules": [], "borders": {"bar": {"style": "single"}},
            "numPr": {"numId": 1, "ilvl": 0}, "pPrIns": {"author": "a"}},
  "runs": [
    {"kind": "text", "text": "Hello", "bold": true, "underline": {"style": "dash"},
     "fontSlots": ["Arial"], "hyperlink": ["https://x.test/", null, null], "commentIds": [1]},
    {"kind": "tab", "width": 36, "leaderGlyphs": [".", "."]},
    {"kind": "field", "fieldType": "PAGE", "fallback": "1", "italic": true},
    ["lineBreak", 20, 21],
    {"kind": "comment", "x": 1},
    {"kind": "image", "src": "data:x", "width": 40, "height": 30, "wrapType": "square",
     "position": {"horizontal": {"relativeTo": "page", "posOffset": 12}, "behindDoc": false},
     "inlineShape": {
        "id": 9, "shapeType": "group", "geometryPath": [{"type": "close"}], "width": 40,
        "height": 30, "fill": {"color": "#fff"}, "wrapDistances": [1, 2, 3, 4],
        "innerText": [{"id": 10, "runs": [{"kind": "text", "text": "inside"},
            {"kind": "image", "src": "b", "width": 1, "height": 1,
             "inlineShape": {"id": 12, "shapeType": "rect", "geometryPath": [], "width": 1,
                             "height": 1, "children": []}}]}],
        "innerMeasures": [{"lines": [[0, 0, 1, 1, 5, 4, 1, 6, null, null, null, [], null]],
                           "totalHeight": 6}],
        "children": [
          {"id": 11, "shapeType": "rect", "geometryPath": [], "width": 20, "height": 30,
           "children": [{"id": 13, "shapeType": "ellipse", "geometryPath": [], "width": 5,
                         "height": 5, "children": [], "title": "t"}]}]}}
  ]
})";

// Reads the text, writes it, and reads the written text again. The two records must be equal, and
// writing the second must give the same text.
TEST(RecordWriters, NestedRecordsReadWrittenAndReadAgainAreEqual) {
    auto first = json::read_content(*json::parse_content(NESTED_PARAGRAPH), PARAGRAPH_BLOCK);
    ASSERT_TRUE(first) << first.error().message();
    const std::string written = json::to_text(*first, PARAGRAPH_BLOCK);
    auto second = json::read_content(*json::parse_content(written), PARAGRAPH_BLOCK);
    ASSERT_TRUE(second) << second.error().message() << "\n" << written;
    EXPECT_EQ(*first, *second) << written;
    EXPECT_EQ(json::to_text(*second, PARAGRAPH_BLOCK), written);

    // Checks that the nesting survived reading: six runs with the image as the sixth, the
    // grandchild shape's title, and the inner image's shape id 12.
    ASSERT_EQ(first->runs.size(), 6u);
    const auto& image = std::get<ImageRun>(first->runs[5].kind);
    ASSERT_TRUE(image.inline_shape.has_value());
    const ShapeBlock& group = *image.inline_shape;
    ASSERT_EQ(group.children.size(), 1u);
    EXPECT_EQ(group.children[0].children.at(0).title, std::string("t"));
    ASSERT_TRUE(group.inner_text.has_value());
    // inner_text holds paragraphs; the second run of the first one is the nested image.
    const auto& inner_image = std::get<ImageRun>((*group.inner_text)[0].runs[1].kind);
    EXPECT_EQ(inner_image.inline_shape->id, BlockId{12.0});
    // Copies are deep: changing one leaves the other.
    ParagraphBlock copy = *first;
    // The change is made two levels down through the copy's inline shape, so the inequality shows
    // that the nested shape was not shared with first.
    std::get<ImageRun>(copy.runs[5].kind).inline_shape->children.clear();
    EXPECT_NE(copy, *first);
}

// Checks only the start and end of the written text, leaving the inner shapes in the middle
// unfixed.
TEST(RecordWriters, WrittenForms) {
    auto first = json::read_content(*json::parse_content(NESTED_PARAGRAPH), PARAGRAPH_BLOCK);
    ASSERT_TRUE(first);
    const std::string written = json::to_text(*first, PARAGRAPH_BLOCK);
    // Groups first, numbers as floats, free values in key order, empty tabs
    // kept and empty rules left out, the unknown run as "unsupported".
    EXPECT_TRUE(written.starts_with(
        R"({"sdtGroups":[{"id":"g","sdtType":"richText","controlState":{"a":2.5,"b":1}}],"id":"p1","paraId":"0A0B0C0D","runs":[{"kind":"text","bold":true,"underline":{"style":"dash"},"fontSlots":{"ascii":"Arial"},"hyperlink":{"href":"https://x.test/"},"commentIds":[1.0],"text":"Hello"},{"kind":"tab","width":36.0,"leaderGlyphs":[".","."]},{"kind":"field","italic":true,"fieldType":"PAGE","fallback":"1"},{"kind":"lineBreak","pmStart":20.0,"pmEnd":21.0},{"kind":"unsupported"},{"kind":"image","src":"data:x","width":40.0,"height":30.0,"position":{"horizontal":{"posOffset":12.0,"relativeTo":"page"},"behindDoc":false},"wrapType":"square","inlineShape":{"id":9.0,"shapeType":"group","geometryPath":[{"type":"close"}],"fill":{"color":"#fff"},"width":40.0,"height":30.0,"innerText":[)"))
        << written;
    // attrs and the paragraph's pmStart and pmEnd follow the runs. The array-form hyperlink and
    // fontSlots at the start come out as maps keyed by href and ascii.
    EXPECT_TRUE(written.ends_with(
        R"("attrs":{"alignment":"justify","spacing":{"before":6.0,"after":0.0},"borders":{"bar":{"style":"single"}},"tabs":[],"numPr":{"numId":1.0,"ilvl":0.0},"pPrIns":{"author":"a"}},"pmStart":0.0,"pmEnd":40.0})"))
        << written;
}

}  // namespace
}  // namespace docx_layout
