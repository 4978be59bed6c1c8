/*
 * Tests reading the measures that go with blocks: paragraph extents on both roads, and box,
 * picture and text-box extents through buffered reading alone. Each case compares the text written
 * back, defaults filled in, or the refusal.
 */
#include "docx_layout/wire/measure_in.hpp"

#include <gtest/gtest.h>

#include <string>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::expect_both_paths;
using wire_test::read_buffered;
using wire_test::TwoPathCase;
using wire_test::WireCase;

// A paragraph extent has two positions, lines then totalHeight, both defaulted. Each lines element
// is itself read by position, and a 2.5 in its second position is refused as a count on both
// roads.
TEST(MeasureIn, ParagraphExtents) {
    // Paragraph measures are read on both roads: beneath a measure's tag,
    // and from the value of a shape read whole.
    const TwoPathCase cases[] = {
        {"{}", R"({"lines":[],"totalHeight":0.0})"},
        {"[]", R"({"lines":[],"totalHeight":0.0})"},
        {R"({"totalHeight": 12})", R"({"lines":[],"totalHeight":12.0})"},
        {R"([[], 12.5])", R"({"lines":[],"totalHeight":12.5})"},
        {R"({"totalHeight": null})", "error: invalid type: null, expected f64"},
        {R"({"lines": null})", "error: invalid type: null, expected a sequence"},
        {R"({"lines": [[1, 2.5]]})", "error: invalid type: floating point `2.5`, expected usize"},
        {"[[], 1, 2]", "error: invalid length 3, expected 2 elements in sequence",
         "error: invalid length 3, expected fewer elements in array"},
        {"5", "error: invalid type: integer `5`, expected struct ParagraphExtentIn"},
    };
    for (const auto& c : cases) expect_both_paths(c, PARAGRAPH_EXTENT_IN);
}

// One input checked against two extent kinds that share their members.
struct BoxCase {
    std::string input;
    std::string box;    // as a shape's or chart's measure
    std::string image;  // as a picture's
};

// The other measures arrive beneath a measure's tag, so buffered.
TEST(MeasureIn, BoxesAndTextBoxes) {
    // Both kinds keep only width and height, drop innerMeasures and take at most two positions.
    // They differ only in the struct name a type refusal gives.
    const BoxCase boxes[] = {
        {"{}", R"({"width":0.0,"height":0.0})", R"({"width":0.0,"height":0.0})"},
        // A shape's measure carries its paragraphs' measures too; the wire
        // takes them from the shape block.
        {R"({"width": 10, "height": 5, "innerMeasures": [7]})", R"({"width":10.0,"height":5.0})",
         R"({"width":10.0,"height":5.0})"},
        {"[1, 2, 3]", "error: invalid length 3, expected 2 elements in sequence",
         "error: invalid length 3, expected 2 elements in sequence"},
        {R"({"height": null})", "error: invalid type: null, expected f64",
         "error: invalid type: null, expected f64"},
        {"5", "error: invalid type: integer `5`, expected struct BoxExtentIn",
         "error: invalid type: integer `5`, expected struct ImageExtentIn"},
    };
    for (const auto& c : boxes) {
        EXPECT_EQ(read_buffered(c.input, BOX_EXTENT_IN), c.box) << c.input;
        EXPECT_EQ(read_buffered(c.input, IMAGE_EXTENT_IN), c.image) << c.input;
    }

    // A text-box extent adds innerMeasures as a third position. Each element is a paragraph
    // extent, so [] reads as one with no lines and totalHeight 0.0, and a bare number is refused.
    const WireCase text_boxes[] = {
        {"{}", R"({"width":0.0,"height":0.0,"innerMeasures":[]})"},
        {R"({"innerMeasures": null})", "error: invalid type: null, expected a sequence"},
        {R"([4, 3, [{"totalHeight": 3}, []]])",
         R"({"width":4.0,"height":3.0,"innerMeasures":[{"lines":[],"totalHeight":3.0},{"lines":[],"totalHeight":0.0}]})"},
        {R"({"innerMeasures": [5]})",
         "error: invalid type: integer `5`, expected struct ParagraphExtentIn"},
        {"[1, 2, [], 4]", "error: invalid length 4, expected 3 elements in sequence"},
    };
    for (const auto& c : text_boxes)
        EXPECT_EQ(read_buffered(c.input, TEXT_BOX_EXTENT_IN), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
