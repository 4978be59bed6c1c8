/*
 * Checks how image runs, image blocks and their anchor records are read from JSON in object and
 * array form, and how what is read is written back. Each case pairs an input text with an expected
 * outcome string: the written JSON when reading succeeds, or the reader's error message.
 * run_outcome takes the text as a run and block_outcome as a block. The anchor test places its
 * records inside a block and compares only the text that follows the fixed leading members. In the
 * written text, f64 members carry a fractional part such as 10.0, and members read as null are
 * left out.
 */
#include "docx_layout/input/image_run.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx_layout/input/image_block.hpp"
#include "envelope_outcome.hpp"

namespace docx_layout {
namespace {

using testing::between;
using testing::block_outcome;
using testing::Case;
using testing::run_outcome;

// Builds the array form of an image run: the "image" tag, then src, width and height, padded with
// nulls so that elements counts the members after the tag. For example, image_array(40) holds the
// tag, 3 values and 37 nulls.
std::string image_array(int elements) {
    std::string text = R"(["image", "a.png", 10, 5)";
    for (int i = 3; i < elements; ++i) text += ", null";
    return text + "]";
}

const std::string MINIMAL = R"({"kind":"image","src":"a","width":10.0,"height":5.0})";

// Appends extra members to a minimal image-run object written with spaces and whole numbers.
std::string image_with(std::string_view members) {
    return R"({"kind": "image", "src": "a", "width": 10, "height": 5, )" + std::string(members) +
           "}";
}
// Written counterpart of image_with, with no spaces and float widths, for comparing successful
// rows.
std::string written_image_with(std::string_view members) {
    return R"({"kind":"image","src":"a","width":10.0,"height":5.0,)" + std::string(members) + "}";
}

TEST(ImageRun, MembersAndRefusals) {
    // A non-string kind is still written as "image", and Src counts as missing because keys match
    // case-sensitively. A duplicate member is refused while null members are dropped. Free maps
    // such as effectExtent are written in key order. relativeHeight must be a non-negative
    // integer, so even the whole 2.0 is refused. Thirty-nine array members give a struct-length
    // error, and forty-one give a sequence-length error.
    const Case cases[] = {
        {R"({"kind": "image", "src": "a", "width": 10, "height": 5})", MINIMAL},
        {R"({"kind": 2, "src": "a", "width": 10.0, "height": 5})", MINIMAL},
        {image_array(40), R"({"kind":"image","src":"a.png","width":10.0,"height":5.0})"},
        {image_array(39), "error: invalid length 39, expected struct ImageRun with 40 elements"},
        {image_array(41), "error: invalid length 41, expected 40 elements in sequence"},
        {R"({"kind": "image", "width": 10, "height": 5})", "error: missing field `src`"},
        {R"({"kind": "image"})", "error: missing field `src`"},
        {R"({"kind": "image", "Src": "a", "width": 10, "height": 5})",
         "error: missing field `src`"},
        {R"({"kind": "image", "src": "a", "height": 5})", "error: missing field `width`"},
        {R"({"kind": "image", "src": "a", "width": "10", "height": 5})",
         "error: invalid type: string \"10\", expected f64"},
        {R"({"kind": "image", "src": "a", "width": null, "height": 5})",
         "error: invalid type: null, expected f64"},
        {image_with(R"("flipH": null, "position": null, "inlineShape": null)"), MINIMAL},
        {image_with(R"("alt": "x", "alt": "x")"), "error: duplicate field `alt`"},
        {image_with(R"("effects": [])"), written_image_with(R"("effects":[])")},
        {image_with(R"("effects": {})"), "error: invalid type: map, expected a sequence"},
        {image_with(R"("rotationBounds": 3, "effectExtent": {"r": 1, "l": 0})"),
         written_image_with(R"("rotationBounds":3,"effectExtent":{"l":0,"r":1})")},
        {image_with(R"("position": {"relativeHeight": 3})"),
         written_image_with(R"("position":{"relativeHeight":3})")},
        {image_with(R"("position": {"relativeHeight": 2.0})"),
         "error: invalid type: floating point `2.0`, expected u64"},
        {image_with(R"("position": {"relativeHeight": 1.5})"),
         "error: invalid type: floating point `1.5`, expected u64"},
        {image_with(R"("position": {"relativeHeight": -1})"),
         "error: invalid value: integer `-1`, expected u64"},
        {image_with(R"("hyperlink": {"tooltip": "t"})"), "error: missing field `href`"},
        {image_with(R"("outline": [1, "red"])"),
         "error: invalid length 2, expected struct CellBorderSpec with 3 elements"},
        {image_with(R"("inlineShape": {"id": 1})"), "error: missing field `shapeType`"},
        {image_with(
             R"("pmEnd": 2, "isDeletion": true, "outline": {"style": "solid"}, "wrapPolygon": [[0, 0]], "distTop": 1, "cropLeft": 0.25, "displayMode": "float", "flipV": false)"),
         written_image_with(
             R"("displayMode":"float","distTop":1.0,"cropLeft":0.25,"flipV":false,"wrapPolygon":[[0,0]],"outline":{"style":"solid"},"isDeletion":true,"pmEnd":2.0)")},
    };
    for (const auto& c : cases) EXPECT_EQ(run_outcome(c.input), c.expected) << c.input;
}

// Reads an anchor inside an image block and keeps only the text between the fixed members and the
// closing brace. A null anchor therefore yields the empty string, and a present one yields its
// leading ,"anchor": member.
TEST(ImageAnchor, FormsOfThePlacementRecords) {
    auto anchor_outcome = [](std::string_view anchor) {
        const std::string outcome = block_outcome(
            R"({"kind": "image", "id": 7, "src": "a", "width": 10, "height": 5, "anchor": )" +
            std::string(anchor) + "}");
        return between(outcome, R"({"kind":"image","id":7.0,"src":"a","width":10.0,"height":5.0)",
                       "}");
    };
    // Four array elements are enough for ImageAnchor while three are refused, and twelve exceed
    // its eleven slots. Unknown keys such as OffsetH are ignored. A position array of two nulls is
    // read as an empty position, while a lone {} is refused. Axis records take exactly three
    // elements.
    const Case cases[] = {
        {"null", ""},
        {"{}", R"(,"anchor":{})"},
        {"[true, 10, 20]", "error: invalid length 3, expected struct ImageAnchor with 11 elements"},
        {"[true, 10, 20, false]",
         R"(,"anchor":{"isAnchored":true,"offsetH":10.0,"offsetV":20.0,"behindDoc":false})"},
        {"[null, null, null, null, null, null, null, null, null, null, null, null]",
         "error: invalid length 12, expected 11 elements in sequence"},
        {R"({"relativeHeight": 2.0})", "error: invalid type: floating point `2.0`, expected u64"},
        {R"({"relativeHeight": 2, "OffsetH": 1, "extra": [1, {}]})",
         R"(,"anchor":{"relativeHeight":2})"},
        {R"({"offsetH": null, "offsetH": 12})", "error: duplicate field `offsetH`"},
        {R"({"wrapPolygon": {}})", "error: invalid type: map, expected a sequence"},
        {R"({"position": [null, null]})", R"(,"anchor":{"position":{}})"},
        {R"({"position": [{}]})",
         "error: invalid length 1, expected struct ImageRunPosition with 6 elements"},
        {R"({"position": [["center", 0, "page"], [null, null, null], true, "abc", 4, false]})",
         R"(,"anchor":{"position":{"horizontal":{"align":"center","posOffset":0.0,"relativeTo":"page"},"vertical":{},"useSimplePos":true,"simplePos":"abc","relativeHeight":4,"behindDoc":false}})"},
        {R"({"position": {"horizontal": ["center", 0]}})",
         "error: invalid length 2, expected struct AxisPosition with 3 elements"},
        {R"({"position": {"vertical": [null, null, null, null]}})",
         "error: invalid length 4, expected 3 elements in sequence"},
    };
    for (const auto& c : cases) EXPECT_EQ(anchor_outcome(c.input), c.expected) << c.input;
}

TEST(ImageBlock, MembersAndRefusals) {
    // The array form of an image block is the tag, a null slot, id 7, src, width and height, then
    // nulls up to 22 members after the tag. Cutting the last ", null" (six characters) leaves 21
    // members.
    std::string twenty_two = R"(["image", null, 7, "a", 10, 5)";
    for (int i = 5; i < 22; ++i) twenty_two += ", null";
    // An id may be a number, written as 7.0, or a string kept as given. An empty hyperlink record
    // is accepted and not written back, and flipH must be a boolean.
    const Case cases[] = {
        {R"({"kind": "image", "id": 7, "src": "a", "width": 10, "height": 5})",
         R"({"kind":"image","id":7.0,"src":"a","width":10.0,"height":5.0})"},
        {R"({"kind": "image", "id": "i7", "src": "a", "width": 10, "height": 5, "hyperlink": {}, "hlinkHref": "h", "crop": "x"})",
         R"({"kind":"image","id":"i7","src":"a","width":10.0,"height":5.0,"hlinkHref":"h","crop":"x"})"},
        {R"({"kind": "image", "src": "a", "width": 10, "height": 5})", "error: missing field `id`"},
        {twenty_two + "]", R"({"kind":"image","id":7.0,"src":"a","width":10.0,"height":5.0})"},
        {twenty_two.substr(0, twenty_two.size() - 6) + "]",
         "error: invalid length 21, expected struct ImageBlock with 22 elements"},
        {R"({"kind": "image", "id": 7, "src": "a", "width": 10, "height": 5, "flipH": 1})",
         "error: invalid type: integer `1`, expected a boolean"},
    };
    for (const auto& c : cases) EXPECT_EQ(block_outcome(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
