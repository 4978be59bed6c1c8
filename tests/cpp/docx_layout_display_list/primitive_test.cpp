/*
 * Checks the tagged primitive codec. The kind key may sit anywhere in the object, is written
 * first, and picks which kind's fields are read; arrays and bare strings are refused. It also
 * checks the placed-glyph and clip-rect records used by glyph runs, and the line-numbered errors
 * of reading from text.
 */
#include "docx_layout/display_list/primitive.hpp"

#include <gtest/gtest.h>

#include "record_test_support.hpp"

namespace docx_layout {
namespace {

using testing::read_then_write;
using testing::ReadCase;

// The tail of every unknown-kind message, listing the seven kinds in the order the codec names
// them.
constexpr const char* KINDS =
    "expected one of `text`, `glyphRun`, `rect`, `line`, `image`, `shape`, `decoration`";

TEST(Primitive, KindIsFoundAnywhereAndWrittenFirst) {
    // Text drops a false allCaps and a null paintClip but keeps rtl false. glyphRun writes size
    // and each glyph coordinate and advance as floating, so 16 becomes 16.0. A five-element glyph
    // array reads as id, x, y, cluster, advance, and the partial paintClip is kept as given.
    const ReadCase cases[] = {
        {R"({"x":1,"y":2,"w":3,"h":4,"fill":"#ffffff","kind":"rect"})",
         R"({"kind":"rect","x":1,"y":2,"w":3,"h":4,"fill":"#ffffff"})"},
        {R"({"kind":"line","x1":0,"y1":0,"x2":1,"y2":1,"strokeWidth":1,"color":"red"})",
         R"({"kind":"line","x1":0,"y1":0,"x2":1,"y2":1,"strokeWidth":1,"color":"red"})"},
        {R"({"kind":"decoration","deco":"strike","x":0,"y":0,"w":1,"h":1,"color":"red","foo":[1,2]})",
         R"({"kind":"decoration","deco":"strike","x":0,"y":0,"w":1,"h":1,"color":"red"})"},
        {R"({"kind":"text","text":"Hi","x":12,"baselineY":30.5,"width":100,"font":"16px Serif","color":"#000","rtl":false,"allCaps":false,"paintClip":null,"opacity":0.5})",
         R"({"kind":"text","text":"Hi","x":12,"baselineY":30.5,"width":100,"font":"16px Serif","color":"#000","rtl":false,"opacity":0.5})"},
        {R"({"kind":"glyphRun","fontId":3,"size":16,"color":"red","text":"ab","glyphs":[[5,10,20,0,7.5],{"id":6,"x":3,"y":2.5,"cluster":1,"advance":4,"bidiLevel":1}],"paintClip":{"x":10,"w":200}})",
         R"({"kind":"glyphRun","fontId":3,"size":16.0,"color":"red","text":"ab","glyphs":[{"id":5,"x":10.0,"y":20.0,"cluster":0,"advance":7.5},{"id":6,"x":3.0,"y":2.5,"cluster":1,"advance":4.0,"bidiLevel":1}],"paintClip":{"x":10,"w":200}})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, PRIMITIVE), c.expected) << c.input;
}

TEST(Primitive, RefusalsOfTheTagAndTheKinds) {
    const std::string unknown = std::string(", ") + KINDS;
    // [] fails on the missing kind rather than as a sequence, while a tagged array is refused as a
    // sequence by the kind it names. Tag matching is case-sensitive and the empty tag is unknown.
    // Once the tag is known, the kind's own rules apply, such as its first missing field.
    const ReadCase cases[] = {
        {"{}", "error: missing field `kind`"},
        {"[]", "error: missing field `kind`"},
        {R"({"kind":"rect","kind":"rect","x":1})", "error: duplicate field `kind`"},
        {R"({"kind":"Rect"})", "error: unknown variant `Rect`" + unknown},
        {R"({"kind":""})", "error: unknown variant ``" + unknown},
        {R"({"kind":"box"})", "error: unknown variant `box`" + unknown},
        {R"({"kind":"rect"})", "error: missing field `x`"},
        {R"({"kind":"image","y":0,"w":1,"h":1})", "error: missing field `relId`"},
        {R"({"kind":"decoration","color":"red"})", "error: missing field `deco`"},
        {R"(["rect",1,2,3,4,"#ffffff"])",
         "error: invalid type: sequence, expected struct RectPrimitive"},
        {R"(["text","a",1,2,3,"f","c"])",
         "error: invalid type: sequence, expected struct TextRunPrimitive"},
        {R"("rect")",
         R"(error: invalid type: string "rect", expected internally tagged enum Primitive)"},
        {R"({"kind":"text","x":1})", "error: missing field `text`"},
        {R"({"kind":"text","text":"a","x":1,"x":2})", "error: duplicate field `x`"},
        {R"({"kind":"text","text":"a","x":1,"baselineY":1,"width":1,"font":"f","color":"c","allCaps":null})",
         "error: invalid type: null, expected a boolean"},
        {R"({"kind":"glyphRun","fontId":3.0,"size":1,"color":"c","text":"","glyphs":[]})",
         "error: invalid type: floating point `3.0`, expected u32"},
        {R"({"kind":"glyphRun","fontId":3,"size":1,"color":"c","text":""})",
         "error: missing field `glyphs`"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, PRIMITIVE), c.expected) << c.input;
}

TEST(Primitive, PlacedGlyphLimits) {
    // Glyph arrays take five to seven elements. id and cluster are u32, so -1 and 2^32 fail; the
    // sixth position wants an unsigned integer and refuses 2.5, and the seventh is a u8, so 256
    // fails.
    const ReadCase cases[] = {
        {"[5,10,20,0]", "error: invalid length 4, expected struct PlacedGlyph with 7 elements"},
        {"[5,10,20,0,1,2,3,4]", "error: invalid length 8, expected 7 elements in sequence"},
        {"[-1,0,0,0,0]", "error: invalid value: integer `-1`, expected u32"},
        {"[1,0,0,4294967296,0]", "error: invalid value: integer `4294967296`, expected u32"},
        {"[1,0,0,0,0,null,256]", "error: invalid value: integer `256`, expected u8"},
        {"[1,0,0,0,0,2.5]", "error: invalid type: floating point `2.5`, expected u64"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, PLACED_GLYPH), c.expected) << c.input;
}

TEST(Primitive, ClipRectSidesAreEachOptional) {
    // Each side is optional. A two-element array fills x and y, and width is not one of the keys,
    // so it is dropped just as the null x is.
    const ReadCase cases[] = {
        {"[10,20]", R"({"x":10,"y":20})"},
        {R"({"x":null,"width":5})", "{}"},
        {"[1,2,3,4,5]", "error: invalid length 5, expected 4 elements in sequence"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, CLIP_RECT), c.expected) << c.input;
}

TEST(Primitive, ReadsFromTextWithPosition) {
    auto bad = Primitive::read_json("{\n\"kind\":\"rect\"}");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().message().find("line 2"), std::string::npos) << bad.error().message();
    auto good = Primitive::read_json(R"({"kind":"rect","x":1,"y":2,"w":3,"h":4,"fill":"red"})");
    ASSERT_TRUE(good) << good.error().message();
    // write_json fills a TextWriter, and take on the moved writer hands back the text.
    platform::json::TextWriter writer;
    good->write_json(writer);
    EXPECT_EQ(std::move(writer).take(), R"({"kind":"rect","x":1,"y":2,"w":3,"h":4,"fill":"red"})");
}

}  // namespace
}  // namespace docx_layout
