/*
 * Checks the codecs for each primitive kind on its own, without the kind tag. The tests cover
 * which fields are required, which may be null or absent and are then left out, and how numbers
 * keep their integer or floating form. They also cover which forms besides an object each record
 * accepts, and the fixed key order each one writes back.
 */
#include "docx_layout/display_list/primitive_kinds.hpp"

#include <gtest/gtest.h>

#include "record_test_support.hpp"

namespace docx_layout {
namespace {

using testing::read_then_write;
using testing::ReadCase;

// Rect accepts only an object. Keys in any order are written back as x, y, w, h, fill; 3.0 stays
// floating, unknown foo is dropped, and a positional array is refused as a sequence.
TEST(PrimitiveKinds, RectKeepsNumberKindsAndRefusesWhatItMust) {
    const ReadCase cases[] = {
        {R"({"x":1,"y":2,"w":3,"h":4,"fill":"#ffffff"})",
         R"({"x":1,"y":2,"w":3,"h":4,"fill":"#ffffff"})"},
        {R"({"fill":"red","h":4,"w":3,"y":-2,"x":3.0,"foo":[1,2]})",
         R"({"x":3.0,"y":-2,"w":3,"h":4,"fill":"red"})"},
        {"{}", "error: missing field `x`"},
        {R"({"x":1,"y":2,"w":3,"h":4})", "error: missing field `fill`"},
        {R"({"x":1,"x":1,"y":2,"w":3,"h":4,"fill":"red"})", "error: duplicate field `x`"},
        {R"({"x":1,"y":2,"w":3,"h":4,"fill":null})",
         "error: invalid type: null, expected a string"},
        {R"([1,2,3,4,"#ffffff"])", "error: invalid type: sequence, expected struct RectPrimitive"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_then_write(c.input, RECT), c.expected) << c.input;
}

TEST(PrimitiveKinds, LineOptionalFields) {
    const std::string box = R"("x1":0,"y1":0,"x2":10,"y2":0,"strokeWidth":1,"color":"black")";
    // Null optional fields vanish, but an empty dash is kept. Optional fields are written as dash,
    // role, borderStyle, secondaryColor, opacity, borderOwner whatever the input order. The
    // single-key map {"cell":null} becomes the string cell, and borderStyle names must match case
    // exactly.
    const ReadCase cases[] = {
        {"{" + box + R"(,"dash":null,"opacity":null,"role":null})", "{" + box + "}"},
        {"{" + box + R"(,"dash":[]})", "{" + box + R"(,"dash":[]})"},
        {"{" + box +
             R"(,"borderOwner":{"cell":null},"opacity":0.5,"secondaryColor":"red","borderStyle":"double","role":"table-border","dash":[1,2.5]})",
         "{" + box +
             R"(,"dash":[1,2.5],"role":"table-border","borderStyle":"double","secondaryColor":"red","opacity":0.5,"borderOwner":"cell"})"},
        {"{" + box + R"(,"dash":[1,"2"]})",
         R"(error: invalid type: string "2", expected a JSON number)"},
        {"{" + box + R"(,"borderStyle":"Double"})",
         "error: unknown variant `Double`, expected one of `solid`, `double`, `dotted`, "
         "`dashed`, `dashDot`, `dashDotDot`, `triple`, `thinThick`, `thickThin`, `wave`, "
         "`doubleWave`, `groove`, `ridge`, `inset`, `outset`"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_then_write(c.input, LINE), c.expected) << c.input;
}

TEST(PrimitiveKinds, ImageShapeAndDecoration) {
    // decorative is written only when true, and after rotationDeg. The four-element crop array
    // fills top, right, bottom, left, and a null decorative is refused rather than dropped.
    const ReadCase images[] = {
        {R"({"relId":"rId4","x":0,"y":0,"w":5,"h":5,"decorative":false,"crop":[0,1,0,1],"altText":"a"})",
         R"({"relId":"rId4","x":0,"y":0,"w":5,"h":5,"crop":{"top":0,"right":1,"bottom":0,"left":1},"altText":"a"})"},
        {R"({"relId":"r","x":0,"y":0,"w":5,"h":5,"decorative":true,"rotationDeg":90})",
         R"({"relId":"r","x":0,"y":0,"w":5,"h":5,"rotationDeg":90,"decorative":true})"},
        {R"({"relId":"r","x":0,"y":0,"w":5,"h":5,"decorative":null})",
         "error: invalid type: null, expected a boolean"},
        {R"({"y":0,"w":5,"h":5})", "error: missing field `relId`"},
    };
    for (const auto& c : images) EXPECT_EQ(read_then_write(c.input, IMAGE), c.expected) << c.input;

    // A null fill is dropped, but geometryPath is required and may not be null. Path commands and
    // the two-element stroke array are rewritten as objects.
    const ReadCase shapes[] = {
        {R"({"x":0,"y":0,"w":5,"h":5,"geometryPath":[],"fill":null})",
         R"({"x":0,"y":0,"w":5,"h":5,"geometryPath":[]})"},
        {R"({"x":0,"y":0,"w":5,"h":5,"geometryPath":[["move",0,0],{"type":"close"}],"transform":{},"stroke":["#000",1],"fill":"red"})",
         R"({"x":0,"y":0,"w":5,"h":5,"geometryPath":[{"type":"move","x":0,"y":0},{"type":"close"}],"fill":"red","stroke":{"color":"#000","width":1},"transform":{}})"},
        {R"({"x":0,"y":0,"w":5,"h":5})", "error: missing field `geometryPath`"},
        {R"({"x":0,"y":0,"w":5,"h":5,"geometryPath":null})",
         "error: invalid type: null, expected a sequence"},
    };
    for (const auto& c : shapes) EXPECT_EQ(read_then_write(c.input, SHAPE), c.expected) << c.input;

    // The map form of deco collapses to its key, dashed is written before dotted, and deco may be
    // neither null nor missing.
    const ReadCase decorations[] = {
        {R"({"dotted":true,"dashed":true,"deco":{"spell":{}},"x":0,"y":0,"w":5,"h":1,"color":"red"})",
         R"({"deco":"spell","x":0,"y":0,"w":5,"h":1,"color":"red","dashed":true,"dotted":true})"},
        {R"({"color":"red"})", "error: missing field `deco`"},
        {R"({"deco":null,"x":0,"y":0,"w":5,"h":1,"color":"red"})",
         "error: invalid type: null, expected string or map"},
    };
    for (const auto& c : decorations)
        EXPECT_EQ(read_then_write(c.input, DECORATION), c.expected) << c.input;
}

TEST(PrimitiveKinds, ContentFrameFieldsAreEachOptional) {
    // All four frame fields are optional. An array may hold up to four of them, nulls and unknown
    // keys are dropped, and a scalar is refused.
    const ReadCase cases[] = {
        {R"({"x":5})", R"({"x":5})"},
        {"[1,2]", R"({"x":1,"y":2})"},
        {"[null,null,null,null]", "{}"},
        {R"({"w":null,"h":2.0,"q":1})", R"({"h":2.0})"},
        {"[1,2,3,4,5]", "error: invalid length 5, expected 4 elements in sequence"},
        {R"({"x":"5"})", R"(error: invalid type: string "5", expected a JSON number)"},
        {R"("frame")", R"(error: invalid type: string "frame", expected struct ContentFrame)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, CONTENT_FRAME), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
