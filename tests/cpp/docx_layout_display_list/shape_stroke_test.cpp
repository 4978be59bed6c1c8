/*
 * Checks that stroke, transform and crop records can be read from either an object or a positional
 * array, and that each is written back as an object with its members in a fixed order. Bad input
 * comes back as "error: " followed by the reader's message. Each test runs a table of input and
 * expected text through read_then_write with the record's description, and streams the input into
 * any failure so the failing row can be found.
 */
#include "docx_layout/display_list/shape_stroke.hpp"

#include <gtest/gtest.h>

#include "record_test_support.hpp"

namespace docx_layout {
namespace {

using testing::read_then_write;
using testing::ReadCase;

// A stroke array has three positions: color, width and dash. Two are enough, but one is refused
// and four is a length error. Object members may come in any order. Unknown keys such as "extra"
// are dropped, and a null dash is left out of the written record.
TEST(ShapeStroke, ReadsAndWritesBack) {
    const ReadCase cases[] = {
        {R"(["#000000",2])", R"({"color":"#000000","width":2})"},
        {R"(["#000000",2,null])", R"({"color":"#000000","width":2})"},
        {R"(["red",1.5,"dash"])", R"({"color":"red","width":1.5,"dash":"dash"})"},
        {R"({"width":3,"dash":null,"color":"blue","extra":1})", R"({"color":"blue","width":3})"},
        {R"(["#000000"])",
         "error: invalid length 1, expected struct ShapeStrokePrimitive with 3 elements"},
        {R"(["#000000",2,"dash",4])", "error: invalid length 4, expected 3 elements in sequence"},
        {R"({"width":1})", "error: missing field `color`"},
        {R"({"color":"red"})", "error: missing field `width`"},
        {R"({"color":"red","color":"blue","width":1})", "error: duplicate field `color`"},
        {R"({"color":1,"width":1})", "error: invalid type: integer `1`, expected a string"},
        {R"({"color":"red","width":1,"dash":3})",
         "error: invalid type: integer `3`, expected a string"},
        {R"("red")", R"(error: invalid type: string "red", expected struct ShapeStrokePrimitive)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, SHAPE_STROKE), c.expected) << c.input;
}

// Every transform member is optional, so an empty object or an empty array writes back as {}. A
// null rotation is dropped, but flipH and flipV accept only booleans, so a null flip is an error.
// A false flip is also left out on writing, as the [null,false,true] case shows.
TEST(ShapeTransform, ReadsAndWritesBack) {
    const ReadCase cases[] = {
        {"{}", "{}"},
        {"[]", "{}"},
        {"[null]", "{}"},
        {"[90]", R"({"rotation":90})"},
        {"[45.5,true]", R"({"rotation":45.5,"flipH":true})"},
        {"[null,false,true]", R"({"flipV":true})"},
        {R"({"rotation":null,"flipV":true})", R"({"flipV":true})"},
        {R"({"flipH":true,"rotation":-30,"other":"x"})", R"({"rotation":-30,"flipH":true})"},
        {R"({"flipH":null})", "error: invalid type: null, expected a boolean"},
        {R"({"flipV":1})", "error: invalid type: integer `1`, expected a boolean"},
        {R"({"rotation":"90"})", R"(error: invalid type: string "90", expected a JSON number)"},
        {R"({"flipH":true,"flipH":false})", "error: duplicate field `flipH`"},
        {"[0,false,false,1]", "error: invalid length 4, expected 3 elements in sequence"},
        {"true", "error: invalid type: boolean `true`, expected struct ShapeTransformPrimitive"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, SHAPE_TRANSFORM), c.expected) << c.input;
}

// A crop is refused when any of the sides these cases drop is missing, in either form, and its
// array takes no nulls. Numbers keep the form they were given in, so 3.0 stays 3.0 and 4 stays 4.
// The written order is always top, right, bottom, left, whatever order the input used.
TEST(Crop, ReadsAndWritesBack) {
    const ReadCase cases[] = {
        {"[0,0,0,0]", R"({"top":0,"right":0,"bottom":0,"left":0})"},
        {R"({"left":4,"bottom":3.0,"right":-2,"top":0.25,"x":1})",
         R"({"top":0.25,"right":-2,"bottom":3.0,"left":4})"},
        {R"({"top":1,"bottom":1,"left":1})", "error: missing field `right`"},
        {R"({"right":1,"bottom":1,"left":1})", "error: missing field `top`"},
        {R"({"top":1,"right":1,"left":1})", "error: missing field `bottom`"},
        {"[1,2,3]", "error: invalid length 3, expected struct Crop with 4 elements"},
        {"[1,2,3,4,5]", "error: invalid length 5, expected 4 elements in sequence"},
        {R"({"top":1,"top":1,"right":1,"bottom":1,"left":1})", "error: duplicate field `top`"},
        {R"([1,2,null,4])", "error: invalid type: null, expected a JSON number"},
        {"7", "error: invalid type: integer `7`, expected struct Crop"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_then_write(c.input, CROP), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
