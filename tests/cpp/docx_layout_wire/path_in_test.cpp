// Paths read back from the build input: coordinates kept in their kind, the
// five commands in both forms, and the tag read by position only beneath a
// block's tag (buffered), never from the value tree.
#include <gtest/gtest.h>

#include "docx_layout/wire/path_in.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_back;
using wire_test::read_buffered;
using wire_test::WireCase;

// Every row is expected to read identically on both paths. Object keys come back in each command's
// fixed order, and unknown keys such as "note" are dropped, as is "x" on close. Numbers keep their
// kind: 0 stays 0 and 0.5 stays 0.5. The array form gives the command word and then its
// coordinates. A cubic with 3 of its 6 numbers, a move with 3 numbers, and a close with any number
// are all refused.
TEST(PathIn, CommandsOnBothRoads) {
    const WireCase cases[] = {
        {R"([{"type":"move","x":0,"y":0},{"type":"line","x":0.5,"y":0},{"type":"close"}])",
         R"([{"type":"move","x":0,"y":0},{"type":"line","x":0.5,"y":0},{"type":"close"}])"},
        {R"([{"x":1,"type":"quad","cpx":0,"cpy":-2,"y":3,"note":"a"}])",
         R"([{"type":"quad","cpx":0,"cpy":-2,"x":1,"y":3}])"},
        {R"([["cubic",0,0,1,1,2,2],["line",3,4]])",
         R"([{"type":"cubic","cp1x":0,"cp1y":0,"cp2x":1,"cp2y":1,"x":2,"y":2},{"type":"line","x":3,"y":4}])"},
        {R"([{"type":"close","x":5}])", R"([{"type":"close"}])"},
        {"[]", "[]"},
        {R"([["cubic",0,0,1]])",
         "error: invalid length 3, expected struct variant ShapePathCommand::Cubic with 6 elements"},
        {R"([["move",1,2,3]])", "error: invalid length 3, expected 2 elements in sequence"},
        {R"([["close",5]])", "error: invalid length 1, expected 0 elements in sequence"},
        {R"([{"type":"Move","x":0,"y":0}])",
         "error: unknown variant `Move`, expected one of `move`, `line`, `quad`, `cubic`, `close`"},
        {R"([{"type":"arc"}])",
         "error: unknown variant `arc`, expected one of `move`, `line`, `quad`, `cubic`, `close`"},
        {R"([{"type":"line","x":null,"y":4}])",
         "error: invalid type: null, expected a JSON number"},
        {R"([{"type":"line","x":"1","y":4}])",
         R"(error: invalid type: string "1", expected a JSON number)"},
        {R"([{"type":"quad","cpx":0,"x":1,"y":1}])", "error: missing field `cpy`"},
        {R"([{"x":1,"y":2}])", "error: missing field `type`"},
        {"[[]]", "error: missing field `type`"},
        {"[5]", "error: invalid type: integer `5`, expected internally tagged enum ShapePathCommand"},
        {"null", "error: invalid type: null, expected a sequence"},
        {R"({"type":"move"})", "error: invalid type: map, expected a sequence"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_buffered(c.input, SHAPE_PATH_IN), c.expected) << "buffered: " << c.input;
        EXPECT_EQ(read_back(c.input, SHAPE_PATH_IN), c.expected) << "value: " << c.input;
    }
}

// Command positions follow the order move, line, quad, cubic, close. So 1 reads as line, and 5
// falls outside 0 to 4. The value-tree path refuses an integer tag outright.
TEST(PathIn, TagByPositionOnlyBeneathABlockTag) {
    EXPECT_EQ(read_buffered(R"([{"type":1,"x":3,"y":4}])", SHAPE_PATH_IN),
              R"([{"type":"line","x":3,"y":4}])");
    EXPECT_EQ(read_buffered(R"([{"type":5}])", SHAPE_PATH_IN),
              "error: invalid value: integer `5`, expected variant index 0 <= i < 5");
    EXPECT_EQ(read_back(R"([{"type":1,"x":3,"y":4}])", SHAPE_PATH_IN),
              "error: invalid type: integer `1`, expected variant identifier");
}

TEST(PathIn, WholeFloatsArriveAsIntegers) {
    // The value tree of the build input has whole floats made integers; a
    // coordinate keeps whatever kind reaches it.
    EXPECT_EQ(read_back(R"([{"type":"move","x":12.0,"y":12.5}])", SHAPE_PATH_IN),
              R"([{"type":"move","x":12,"y":12.5}])");
}

}  // namespace
}  // namespace docx_layout
