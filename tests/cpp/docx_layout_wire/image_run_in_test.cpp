// Image runs read back from the build input, beneath a run's kind.
#include "docx_layout/wire/image_run_in.hpp"

#include <gtest/gtest.h>

#include "docx_layout/wire/run_in.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_buffered;
using wire_test::WireCase;

// Each case reads an image run buffered and compares the written-back text. No member is required,
// so {} and [] both give the bare form.
TEST(ImageRunIn, FieldsDefaultsAndRefusals) {
    // The bare run: src empty, width and height 0.0, effects an empty list.
    const std::string empty = R"({"src":"","width":0.0,"height":0.0,"effects":[]})";
    // Builds a 33-position array that is valid in every slot: an empty src first, zero width and
    // height at positions 1 and 2, an empty effects list at 19 and null elsewhere. Its only fault
    // is its length, one past the run's 32 members.
    std::string thirty_three = "[";
    for (int i = 0; i < 33; ++i)
        thirty_three += i == 0 ? "\"\"" : (i == 1 || i == 2) ? ",0" : i == 19 ? ",[]" : ",null";
    thirty_three += "]";
    // Unread keys (alt, distTop, layoutInCell, wrapPolygon, effectExtent, and behindDoc and
    // useSimplePos inside position) are dropped. effects is kept as given, a null inside included.
    // changeRevisionId is written as a float (7.0) while pmStart stays an integer. Nested members
    // come back in their own order, so inlineShape writes geometryPath before id.
    const WireCase cases[] = {
        {"{}", empty},
        {"[]", empty},
        {R"(["x",10])", R"({"src":"x","width":10.0,"height":0.0,"effects":[]})"},
        {R"({"alt":null,"distTop":5,"layoutInCell":true,"wrapPolygon":[1],"effectExtent":{}})", empty},
        {R"({"changeRevisionId":7,"pmStart":3,"effects":[1,"a",{"k":null}]})",
         R"({"src":"","width":0.0,"height":0.0,"effects":[1,"a",{"k":null}],"changeRevisionId":7.0,"pmStart":3})"},
        {R"({"position":{"horizontal":{"relativeTo":"page","posOffset":12},"behindDoc":true,"useSimplePos":false}})",
         R"({"src":"","width":0.0,"height":0.0,"position":{"horizontal":{"relativeTo":"page","posOffset":12.0}},"effects":[]})"},
        {R"({"rotationBounds":{"width":1},"hyperlink":{"href":"#a"},"inlineShape":{"id":1,"geometryPath":[{"type":"arc"}]},"outline":{"color":"red"}})",
         R"({"src":"","width":0.0,"height":0.0,"rotationBounds":{"width":1.0},"effects":[],"outline":{"color":"red"},"hyperlink":{"href":"#a"},"inlineShape":{"geometryPath":[{"type":"arc"}],"id":1}})"},
        {thirty_three, "error: invalid length 33, expected 32 elements in sequence"},
        {R"({"width":null})", "error: invalid type: null, expected f64"},
        {R"({"src":5})", "error: invalid type: integer `5`, expected a string"},
        {R"({"pmStart":3.5})", "error: invalid type: floating point `3.5`, expected i64"},
        {R"({"effects":null})", "error: invalid type: null, expected a sequence"},
        {R"({"width":1,"width":2})", "error: duplicate field `width`"},
        {R"({"position":{"relativeHeight":-1}})", "error: invalid value: integer `-1`, expected u64"},
        {R"({"hyperlink":"#a"})", R"(error: invalid type: string "#a", expected struct HyperlinkIn)"},
        {"5", "error: invalid type: integer `5`, expected struct ImageRunIn"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_buffered(c.input, IMAGE_RUN_IN), c.expected) << c.input;
    // Under a run's kind tag, "image" selects this run and the tag is written first.
    EXPECT_EQ(read_buffered(R"({"kind":"image","src":"a"})", RUN_IN),
              R"({"kind":"image","src":"a","width":0.0,"height":0.0,"effects":[]})");
}

}  // namespace
}  // namespace docx_layout
