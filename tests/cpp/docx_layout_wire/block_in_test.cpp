/*
 * Reads blocks, and blocks paired with their measures, from the build input's wire form and checks
 * what is written back or refused. A block is tagged by kind; kinds without a record of their own
 * read as unsupported with their other fields dropped. read_buffered also takes a numeric tag that
 * picks a variant by position, which read_back refuses.
 */
#include "docx_layout/wire/block_in.hpp"

#include <gtest/gtest.h>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_back;
using wire_test::read_buffered;
using wire_test::WireCase;

// Unsupported carries no fields, so the array form accepts only the tag and refuses any element
// after it; the tag is required in both forms.
TEST(BlockIn, KindsWithoutRecordsReadAsUnsupported) {
    const WireCase cases[] = {
        {R"({"kind":"sectionBreak","id":4})", R"({"kind":"unsupported"})"},
        {R"({"kind":"unsupported","id":7,"width":[1,2]})", R"({"kind":"unsupported"})"},
        {R"(["sectionBreak"])", R"({"kind":"unsupported"})"},
        {R"(["sectionBreak",4])", "error: invalid length 1, expected 0 elements in sequence"},
        {R"({"id":4})", "error: missing field `kind`"},
        {"[]", "error: missing field `kind`"},
        {R"({"kind":4,"id":5})", "error: invalid type: integer `4`, expected variant identifier"},
        {"null", "error: invalid type: null, expected internally tagged enum BlockIn"},
        {R"("paragraph")",
         R"(error: invalid type: string "paragraph", expected internally tagged enum BlockIn)"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_back(c.input, BLOCK_IN), c.expected) << c.input;
}

// Tag 5 gives a chart with every field at its default, tag 6 and an out-of-range 99 give
// unsupported, and a negative tag is refused.
TEST(BlockIn, BufferedTagsMayBePositions) {
    const WireCase cases[] = {
        {R"({"kind":5,"id":5})",
         R"({"kind":"chart","sdtGroups":[],"id":5,"chart":{"chartType":"","series":[],"plotGroups":[],"axisList":[]},"width":0.0,"height":0.0})"},
        {R"({"kind":6,"id":5})", R"({"kind":"unsupported"})"},
        {R"({"kind":99})", R"({"kind":"unsupported"})"},
        {R"([6,1])", "error: invalid length 1, expected 0 elements in sequence"},
        {R"({"kind":-1})", "error: invalid type: integer `-1`, expected variant identifier"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_buffered(c.input, BLOCK_IN), c.expected) << c.input;
}

// The pair reads from an object in any key order, ignoring unknown keys, or from a two-element
// array; both members are required, an unknown block tag such as "x" is accepted, and the measure
// still needs its own kind tag.
TEST(MeasuredBlockIn, PairsBlockAndMeasure) {
    const WireCase cases[] = {
        {R"({"measure":{"kind":"footnote","width":3},"block":{"kind":"pageBreak"},"x":1})",
         R"({"block":{"kind":"unsupported"},"measure":{"kind":"unsupported"}})"},
        {R"([["unsupported"],["sectionBreak"]])",
         R"({"block":{"kind":"unsupported"},"measure":{"kind":"unsupported"}})"},
        {"[]", "error: invalid length 0, expected struct MeasuredBlockIn with 2 elements"},
        {R"([["x"]])", "error: invalid length 1, expected struct MeasuredBlockIn with 2 elements"},
        {R"([["x"],["x"],["x"]])", "error: invalid length 3, expected fewer elements in array"},
        {R"({"measure":{"kind":"image","width":10,"height":20}})", "error: missing field `block`"},
        {"{}", "error: missing field `block`"},
        {R"({"block":["x"]})", "error: missing field `measure`"},
        {R"({"block":["x"],"measure":{"width":4}})", "error: missing field `kind`"},
        {R"({"block":["x"],"measure":null})",
         "error: invalid type: null, expected internally tagged enum MeasureIn"},
        {R"({"block":["x"],"measure":["unsupported",1]})",
         "error: invalid length 1, expected 0 elements in sequence"},
        {"5", "error: invalid type: integer `5`, expected struct MeasuredBlockIn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_back(c.input, MEASURED_BLOCK_IN), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
