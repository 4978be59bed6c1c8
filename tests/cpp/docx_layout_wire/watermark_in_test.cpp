/*
 * Checks the watermark record, read straight from the value tree with whole floats made integers
 * and written back as text or as "error: " and the message. The record is an internally tagged
 * union: kind picks the text or picture variant, and the other keys fill that variant. A text
 * watermark's text defaults to empty but refuses null. Keys that a variant lacks, such as scale on
 * text, are dropped.
 */
#include "docx_layout/wire/watermark_in.hpp"

#include <gtest/gtest.h>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_back;
using wire_test::WireCase;

TEST(WatermarkIn, TagIsAWordAndTheRestIsTheVariant) {
    // The positional form is the tag followed by the variant's members. For a picture, that is
    // dataUrl, relId, scale, washout. A text watermark takes at most seven values after its tag,
    // so eight is refused. An empty array has no tag and is refused as a missing kind. Integer
    // fontSize 54 comes back as 54.0.
    const WireCase cases[] = {
        {R"({"kind":"text"})", R"({"kind":"text","text":""})"},
        {R"({"text":"DRAFT","kind":"text","fontSize":54,"scale":2,"color":"C0C0C0"})",
         R"({"kind":"text","text":"DRAFT","color":"C0C0C0","fontSize":54.0})"},
        {R"({"kind":"picture","scale":null})", R"({"kind":"picture"})"},
        {R"(["picture"])", R"({"kind":"picture"})"},
        {R"(["picture","data:image/png;base64,AA","rId4",0.5,true])",
         R"({"kind":"picture","dataUrl":"data:image/png;base64,AA","relId":"rId4","scale":0.5,"washout":true})"},
        {R"({"kind":"text","text":null})", "error: invalid type: null, expected a string"},
        {R"({"kind":"image"})", "error: unknown variant `image`, expected `text` or `picture`"},
        {R"({"kind":0})", "error: invalid type: integer `0`, expected variant identifier"},
        {R"({"text":"x"})", "error: missing field `kind`"},
        {"[]", "error: missing field `kind`"},
        {R"(["text","a",null,null,null,null,null,null,null])",
         "error: invalid length 8, expected 7 elements in sequence"},
        {R"({"kind":"picture","washout":"yes"})",
         "error: invalid type: string \"yes\", expected a boolean"},
        {"5", "error: invalid type: integer `5`, expected internally tagged enum WatermarkIn"},
    };
    // The loop streams the input so a failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(read_back(c.input, WATERMARK_IN), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
