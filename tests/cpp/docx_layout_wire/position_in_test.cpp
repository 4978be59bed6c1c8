// The wire reads floating and anchored positions with the layout input's
// own records, on both roads; these cases hold what the build input needs
// of them.
#include <gtest/gtest.h>

#include <string>

#include "docx_layout/input/anchor.hpp"
#include "docx_layout/input/table_block.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::expect_both_paths;
using wire_test::read_buffered;
using wire_test::TwoPathCase;
using wire_test::WireCase;

// Floating table positions read through the buffered path only. An object keeps only the keys it
// is given, and integers come back as floats (120 becomes 120.0). The array form takes exactly ten
// slots in this order: horzAnchor, tblpX, a third slot that is null here and left out, vertAnchor,
// tblpY, tblpYSpec, then top, right, bottom and left distance from text. Two slots fail as too
// short, eleven as too long, and a numeric string for tblpX is refused.
TEST(PositionIn, FloatingTable) {
    const WireCase cases[] = {
        {"{}", "{}"},
        {R"(["page", 120])",
         "error: invalid length 2, expected struct FloatingTablePosition with 10 elements"},
        {R"({"horzAnchor": "page", "tblpX": 120})", R"({"horzAnchor":"page","tblpX":120.0})"},
        {R"(["page", 120, null, "text", -4.5, "bottom", 1, 2, 3, 4])",
         R"({"horzAnchor":"page","tblpX":120.0,"vertAnchor":"text","tblpY":-4.5,"tblpYSpec":"bottom","topFromText":1.0,"rightFromText":2.0,"bottomFromText":3.0,"leftFromText":4.0})"},
        {R"([null, null, null, null, null, null, null, null, null, null, null])",
         "error: invalid length 11, expected 10 elements in sequence"},
        {R"({"tblpX": "120"})", R"(error: invalid type: string "120", expected f64)"},
        {R"({"horzAnchor": 5})", "error: invalid type: integer `5`, expected a string"},
        {R"("page")", R"(error: invalid type: string "page", expected struct FloatingTablePosition)"},
    };
    // The streamed input names the failing row, since the array does not say which row broke.
    for (const auto& c : cases)
        EXPECT_EQ(read_buffered(c.input, FLOATING_TABLE_POSITION), c.expected)
            << c.input;
}

// Image-run positions and their axis records are each checked on the buffered path and the
// value-tree path by expect_both_paths.
TEST(PositionIn, AnchoredOnBothRoads) {
    // The unknown "wrap" key is dropped, and keys are written in record order (posOffset before
    // relativeTo), whatever order the input used. A one-slot array is refused but two slots pass,
    // so the first two slots must be present even when null. The six-slot row shows the order
    // useSimplePos, simplePos, relativeHeight, behindDoc. simplePos takes any value, such as 7 or
    // "a". relativeHeight is a u64, so -1 and 1.5 fail. Rows with a third string carry the
    // value-tree path's wording for an over-long array.
    const TwoPathCase positions[] = {
        {R"({"horizontal": {"relativeTo": "page", "posOffset": 96}, "wrap": [1]})",
         R"({"horizontal":{"posOffset":96.0,"relativeTo":"page"}})"},
        {R"([{"align": "center"}, {}])", R"({"horizontal":{"align":"center"},"vertical":{}})"},
        {R"([{"align": "center"}])",
         "error: invalid length 1, expected struct ImageRunPosition with 6 elements"},
        {R"([null, null, true, {"x": 1, "y": 2}, 3, false])",
         R"({"useSimplePos":true,"simplePos":{"x":1,"y":2},"relativeHeight":3,"behindDoc":false})"},
        {R"({"simplePos": 7})", R"({"simplePos":7})"},
        {R"({"simplePos": "a"})", R"({"simplePos":"a"})"},
        {R"({"relativeHeight": -1})", "error: invalid value: integer `-1`, expected u64"},
        {R"({"relativeHeight": 1.5})", "error: invalid type: floating point `1.5`, expected u64"},
        {R"({"behindDoc": "yes"})", R"(error: invalid type: string "yes", expected a boolean)"},
        {"[null, null, null, null, null, null, null]",
         "error: invalid length 7, expected 6 elements in sequence",
         "error: invalid length 7, expected fewer elements in array"},
        {"3", "error: invalid type: integer `3`, expected struct ImageRunPosition"},
    };
    for (const auto& c : positions) expect_both_paths(c, IMAGE_RUN_POSITION);

    // An axis array needs exactly three slots: align, posOffset, relativeTo. Two slots are too
    // short and four are too long.
    const TwoPathCase axes[] = {
        {R"(["center", 10, "page"])", R"({"align":"center","posOffset":10.0,"relativeTo":"page"})"},
        {R"(["page", 10])", "error: invalid length 2, expected struct AxisPosition with 3 elements"},
        {R"(["a", 1, "b", 2])", "error: invalid length 4, expected 3 elements in sequence",
         "error: invalid length 4, expected fewer elements in array"},
        {R"({"posOffset": "1"})", R"(error: invalid type: string "1", expected f64)"},
    };
    for (const auto& c : axes) expect_both_paths(c, AXIS_POSITION);
}

}  // namespace
}  // namespace docx_layout
