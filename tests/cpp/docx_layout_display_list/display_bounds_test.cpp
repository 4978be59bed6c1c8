/*
 * Checks the bounds codec. It reads either an object or a four-element array, writes an object
 * with keys in x, y, width, height order, and refuses short, duplicated, null or wrongly typed
 * input with the message shown.
 */
#include "docx_layout/display_list/display_bounds.hpp"

#include <gtest/gtest.h>

#include "record_test_support.hpp"

namespace docx_layout {
namespace {

using testing::read_then_write;
using testing::ReadCase;

TEST(DisplayBounds, ReadsBothFormsAndKeepsNumberKinds) {
    // In the second case 8e2 and 800.0 both come back as 800.0 while 800 stays an integer, and the
    // unknown other key is dropped.
    const ReadCase cases[] = {
        {"[0,0,10,20]", R"({"x":0,"y":0,"width":10,"height":20})"},
        {R"({"height":8e2,"width":800.0,"y":-1,"x":800,"other":{"a":[1]}})",
         R"({"x":800,"y":-1,"width":800.0,"height":800.0})"},
        {R"({"x":0,"y":0,"width":10})", "error: missing field `height`"},
        {"[0,0,10]", "error: invalid length 3, expected struct DisplayBounds with 4 elements"},
        {R"({"x":0,"x":0,"y":0,"width":1,"height":1})", "error: duplicate field `x`"},
        {R"({"x":true,"y":0,"width":1,"height":1})",
         "error: invalid type: boolean `true`, expected a JSON number"},
        {"null", "error: invalid type: null, expected struct DisplayBounds"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, DISPLAY_BOUNDS), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
