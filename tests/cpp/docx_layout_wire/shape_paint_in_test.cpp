// Fills, strokes, transforms and text-box margins read back from the build
// input, and the paint objects drawing makes of a read fill and stroke.
#include <gtest/gtest.h>

#include <optional>

#include "docx_layout/wire/shape_paint_in.hpp"
#include "platform/json/text_reader.hpp"
#include "platform/json/text_writer.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

namespace json = platform::json;
using wire_test::read_back;
using wire_test::read_buffered;
using wire_test::WireCase;

// Fill records are read on both paths with one expected text each. An empty fill still writes
// gradientStops as []. Unknown keys such as kind and stops are dropped. The array form opens with
// type, then color. gradientStops keeps elements of any type. A null pictureTile is dropped,
// pictureOpacity 1 becomes 1.0, and themeRefIndex is a u64, so -1 and 1.5 fail.
TEST(ShapePaintIn, Fill) {
    const WireCase cases[] = {
        {"{}", R"({"gradientStops":[]})"},
        {R"({"type":"solid","color":"#ff0000","kind":"x","stops":[1]})",
         R"({"type":"solid","color":"#ff0000","gradientStops":[]})"},
        {R"(["gradient","#000000"])", R"({"type":"gradient","color":"#000000","gradientStops":[]})"},
        {R"({"gradientStops":[1,"a",null],"pictureTile":null,"pictureSrcRect":{"l":1}})",
         R"({"gradientStops":[1,"a",null],"pictureSrcRect":{"l":1}})"},
        {R"({"pictureOpacity":1,"themeRefIndex":2})", R"({"gradientStops":[],"pictureOpacity":1.0,"themeRefIndex":2})"},
        {R"({"gradientStops":null})", "error: invalid type: null, expected a sequence"},
        {R"({"themeRefIndex":-1})", "error: invalid value: integer `-1`, expected u64"},
        {R"({"themeRefIndex":1.5})", "error: invalid type: floating point `1.5`, expected u64"},
        {R"({"color":5})", "error: invalid type: integer `5`, expected a string"},
        {R"("solid")", R"(error: invalid type: string "solid", expected struct ShapeFillIn)"},
    };
    // Each failure is tagged with the path that produced it, since both must match the same text.
    for (const auto& c : cases) {
        EXPECT_EQ(read_buffered(c.input, SHAPE_FILL_IN), c.expected) << "buffered: " << c.input;
        EXPECT_EQ(read_back(c.input, SHAPE_FILL_IN), c.expected) << "value: " << c.input;
    }
    // This array has seventeen slots, one past the sixteen allowed. Its fifth slot is [] where the
    // reader refuses null, so only the length is at fault.
    const char* seventeen = "[null,null,null,null,[],null,null,null,null,null,null,null,null,null,null,null,null]";
    EXPECT_EQ(read_buffered(seventeen, SHAPE_FILL_IN),
              "error: invalid length 17, expected 16 elements in sequence");
    EXPECT_EQ(read_back(seventeen, SHAPE_FILL_IN),
              "error: invalid length 17, expected fewer elements in array");
}

// A stroke drops keys it does not read, even ill-typed ones such as fill {"x":1} or themeRefIndex
// "a". customDash defaults to [] and holds f64 values. Its array form opens with color, then
// width. A null tailEnd is dropped, while headEnd is kept as given.
TEST(ShapePaintIn, StrokeAndTransform) {
    const WireCase strokes[] = {
        {R"({"width":2,"customDash":[3,1],"fill":{"x":1},"themeRefIndex":"a"})",
         R"({"width":2.0,"customDash":[3.0,1.0]})"},
        {R"(["#000000",1.5])", R"({"color":"#000000","width":1.5,"customDash":[]})"},
        {R"({"headEnd":"arrow","tailEnd":null})", R"({"customDash":[],"headEnd":"arrow"})"},
        {R"({"customDash":null})", "error: invalid type: null, expected a sequence"},
        {R"({"customDash":["3"]})", R"(error: invalid type: string "3", expected f64)"},
        {R"({"width":"2"})", R"(error: invalid type: string "2", expected f64)"},
    };
    for (const auto& c : strokes) {
        EXPECT_EQ(read_buffered(c.input, SHAPE_STROKE_IN), c.expected) << "buffered: " << c.input;
        EXPECT_EQ(read_back(c.input, SHAPE_STROKE_IN), c.expected) << "value: " << c.input;
    }
    // Duplicate keys and the over-long array are checked on the buffered path only. The
    // twelve-slot row puts [] in its ninth slot, and eleven is the limit.
    EXPECT_EQ(read_buffered(R"({"color":"#000","color":"#fff"})", SHAPE_STROKE_IN),
              "error: duplicate field `color`");
    EXPECT_EQ(read_buffered("[null,null,null,null,null,null,null,null,[],null,null,null]", SHAPE_STROKE_IN),
              "error: invalid length 12, expected 11 elements in sequence");

    // A transform array is positional (rotation, flipH, then a third slot) and allows at most
    // three slots. Unknown keys such as skew and a null rotation are dropped. Strings fail where a
    // number or boolean is wanted.
    const WireCase transforms[] = {
        {"{}", "{}"},
        {"[90]", R"({"rotation":90.0})"},
        {"[null,true]", R"({"flipH":true})"},
        {R"({"rotation":null,"flipV":false,"skew":3})", R"({"flipV":false})"},
        {R"({"rotation":"90"})", R"(error: invalid type: string "90", expected f64)"},
        {R"({"flipH":"yes"})", R"(error: invalid type: string "yes", expected a boolean)"},
        {"7", "error: invalid type: integer `7`, expected struct ShapeTransformIn"},
    };
    for (const auto& c : transforms) {
        EXPECT_EQ(read_buffered(c.input, SHAPE_TRANSFORM_IN), c.expected) << "buffered: " << c.input;
        EXPECT_EQ(read_back(c.input, SHAPE_TRANSFORM_IN), c.expected) << "value: " << c.input;
    }
    EXPECT_EQ(read_buffered("[90,true,false,1]", SHAPE_TRANSFORM_IN),
              "error: invalid length 4, expected 3 elements in sequence");
}

// Margins always write all four sides, with missing ones as 0.0. The array order is top, bottom,
// left, right. An empty array gives all zeros, and keys are case-sensitive, so "Top" is ignored. A
// null side fails instead of defaulting.
TEST(ShapePaintIn, TextBoxMarginsInDeclaredOrder) {
    const WireCase cases[] = {
        {"[1,2,3,4]", R"({"top":1.0,"bottom":2.0,"left":3.0,"right":4.0})"},
        {R"({"top":5})", R"({"top":5.0,"bottom":0.0,"left":0.0,"right":0.0})"},
        {R"({"Top":5})", R"({"top":0.0,"bottom":0.0,"left":0.0,"right":0.0})"},
        {"[]", R"({"top":0.0,"bottom":0.0,"left":0.0,"right":0.0})"},
        {R"({"top":null})", "error: invalid type: null, expected f64"},
        {R"(["1",2])", R"(error: invalid type: string "1", expected f64)"},
        {"[1,2,3,4,5]", "error: invalid length 5, expected 4 elements in sequence"},
        {"true", "error: invalid type: boolean `true`, expected struct TextBoxMarginsIn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_buffered(c.input, TEXT_BOX_MARGINS_IN), c.expected) << c.input;
}

// This writes "none" when the paint function returned no paint, so that outcome compares as a
// string too.
std::string paint_text(const std::optional<json::Value>& paint) {
    return paint ? json::to_text(*paint) : "none";
}

// This is the generic form of read_shape. It parses text to a value tree, reads it with the given
// codec, records any failure, and returns T{} so the caller's comparison still runs.
template <class T>
T read_record(const char* text, const json::Codec<T>& codec) {
    auto tree = json::parse_value(text);
    EXPECT_TRUE(tree) << text;
    auto read = json::read_value(std::move(*tree), codec);
    EXPECT_TRUE(read) << text;
    return read ? std::move(*read) : T{};
}

// A fill with nothing to draw, including empty gradient stops, yields no paint. The kind moves
// into "kind", and gradient keys are renamed to angle and stops, with stop elements passed
// through. A web picture source (http or https) is dropped, so an http source paints only by its
// relId and an https one alone paints nothing. data: and blob: sources are kept with their
// opacity, tile and theme index. In these rows the paint's keys come out sorted.
TEST(ShapePaintIn, FillPaintKeepsOnlyLocalPictures) {
    const WireCase cases[] = {
        {"{}", "none"},
        {R"({"gradientStops":[]})", "none"},
        {R"({"type":"solid","color":"#ff0000"})", R"({"color":"#ff0000","kind":"solid"})"},
        {R"({"type":"gradient","gradientAngle":90,"gradientType":"linear","gradientStops":[{"position":0},5]})",
         R"({"angle":90.0,"gradientType":"linear","kind":"gradient","stops":[{"position":0},5]})"},
        {R"({"pictureSrc":"http://example.invalid/a.png","pictureRelId":"rId4"})",
         R"({"pictureRelId":"rId4"})"},
        {R"({"pictureSrc":"https://example.invalid/a.png"})", "none"},
        {R"({"pictureSrc":"data:image/png;base64,AA==","pictureOpacity":0.5})",
         R"({"pictureOpacity":0.5,"pictureSrc":"data:image/png;base64,AA=="})"},
        {R"({"pictureSrc":"blob:x","pictureTile":{"sx":1},"themeRefIndex":3})",
         R"({"pictureSrc":"blob:x","pictureTile":{"sx":1},"themeRefIndex":3})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paint_text(fill_paint(read_record(c.input.c_str(), SHAPE_FILL_IN))), c.expected)
            << c.input;
}

// An empty stroke, or one whose only key is an empty customDash, yields no paint. Otherwise each
// given key passes into the paint: width and miterLimit as floats, and headEnd and tailEnd as
// whatever value they hold (an object or 5). The keys come out sorted.
TEST(ShapePaintIn, StrokePaint) {
    const WireCase cases[] = {
        {"{}", "none"},
        {R"({"customDash":[]})", "none"},
        {R"({"color":"#000000","width":2,"customDash":[3,1],"cap":"round","headEnd":{"type":"arrow"}})",
         R"({"cap":"round","color":"#000000","customDash":[3.0,1.0],"headEnd":{"type":"arrow"},"width":2.0})"},
        {R"({"miterLimit":8,"join":"miter","dash":"dot","compound":"single","alignment":"center","tailEnd":5})",
         R"({"alignment":"center","compound":"single","dash":"dot","join":"miter","miterLimit":8.0,"tailEnd":5})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paint_text(stroke_paint(read_record(c.input.c_str(), SHAPE_STROKE_IN))),
                  c.expected)
            << c.input;
}

}  // namespace
}  // namespace docx_layout
