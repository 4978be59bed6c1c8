// Anchored positions of pictures and text boxes, and rotation bounds, read
// back from the build input (always beneath a block's or a run's tag).
#include <gtest/gtest.h>

#include "docx_layout/wire/anchor_in.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_buffered;
using wire_test::WireCase;

// Position reads from an object or a three-element array; members outside the record, such as
// useSimplePos and behindDoc, are dropped, a null member reads as absent, and an empty array reads
// as {}. relativeHeight must be a whole non-negative number, so -1 and 2.5 are refused.
TEST(AnchorIn, Position) {
    const WireCase cases[] = {
        {"{}", "{}"},
        {"[]", "{}"},
        {R"({"horizontal":{"relativeTo":"page","posOffset":20},"useSimplePos":false,"behindDoc":true,"simplePos":{"x":1}})",
         R"({"horizontal":{"relativeTo":"page","posOffset":20.0}})"},
        {R"({"relativeHeight":251658240,"vertical":null})", R"({"relativeHeight":251658240})"},
        {R"({"relativeHeight":-1})", "error: invalid value: integer `-1`, expected u64"},
        {R"({"relativeHeight":2.5})", "error: invalid type: floating point `2.5`, expected u64"},
        {R"({"horizontal":5})", "error: invalid type: integer `5`, expected struct AnchorAxisIn"},
        {"[null,null,1,2]", "error: invalid length 4, expected 3 elements in sequence"},
        {R"("page")", R"(error: invalid type: string "page", expected struct AnchorPosIn)"},
    };
    // Each expected string is either the text written back or "error: " with the reader's message;
    // the input is printed to name a failing case.
    for (const auto& c : cases) EXPECT_EQ(read_buffered(c.input, ANCHOR_POS_IN), c.expected) << c.input;
}

// Array elements fill relativeTo, posOffset and align in that order, so a null second element
// leaves posOffset absent.
TEST(AnchorIn, AxisInDeclaredOrder) {
    const WireCase cases[] = {
        {R"(["page",12.5])", R"({"relativeTo":"page","posOffset":12.5})"},
        {R"(["margin",null,"center"])", R"({"relativeTo":"margin","align":"center"})"},
        {R"(["page",12.5,"center",1])", "error: invalid length 4, expected 3 elements in sequence"},
        {R"({"align":3})", "error: invalid type: integer `3`, expected a string"},
        {R"({"posOffset":"1"})", R"(error: invalid type: string "1", expected f64)"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_buffered(c.input, ANCHOR_AXIS_IN), c.expected) << c.input;
}

// Rotation bounds take at most four array elements, width, height, offsetX and offsetY; integers
// are written back as doubles, 120 as 120.0, and a null offsetY is left out.
TEST(AnchorIn, RotationBounds) {
    const WireCase cases[] = {
        {"{}", "{}"},
        {R"({"width":120,"height":80,"offsetX":-10,"offsetY":null})",
         R"({"width":120.0,"height":80.0,"offsetX":-10.0})"},
        {"[1,2,3,4]", R"({"width":1.0,"height":2.0,"offsetX":3.0,"offsetY":4.0})"},
        {"[1,2,3,4,5]", "error: invalid length 5, expected 4 elements in sequence"},
        {R"({"width":"1"})", R"(error: invalid type: string "1", expected f64)"},
        {"true", "error: invalid type: boolean `true`, expected struct RotationBoundsIn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_buffered(c.input, ROTATION_BOUNDS_IN), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
