/*
 * Checks the path command codec used by shape geometry. The type tag may be given by name or by
 * index, in any key position or first in a positional array. Each variant's coordinates keep their
 * integer or floating form, and the command is written as an object with type first. Later tests
 * cover the list codec, the member reader and writer, and a trip through the value tree.
 */
#include "docx_layout/display_list/shape_path_command.hpp"

#include <gtest/gtest.h>

#include "platform/json/text_reader.hpp"
#include "record_test_support.hpp"

namespace docx_layout {
namespace {

using testing::read_then_write;
using testing::ReadCase;

TEST(ShapePathCommand, ReadsEveryFormAndWritesTypeFirst) {
    // Integer tags index move, line, quad, cubic, close, so 1 is line and 4 is close. Extra keys,
    // and for close any extra array elements, are ignored.
    const ReadCase cases[] = {
        {R"({"type":"move","x":1,"y":2})", R"({"type":"move","x":1,"y":2})"},
        {R"({"x":1,"y":2,"type":"move"})", R"({"type":"move","x":1,"y":2})"},
        {R"({"type":"move","x":1,"y":2,"z":3})", R"({"type":"move","x":1,"y":2})"},
        {R"({"type":1,"x":5,"y":6})", R"({"type":"line","x":5,"y":6})"},
        {R"(["quad",1,2,3,4])", R"({"type":"quad","cpx":1,"cpy":2,"x":3,"y":4})"},
        {R"({"y":-4,"x":3,"cpy":2.5,"cpx":1.0,"type":"quad"})",
         R"({"type":"quad","cpx":1.0,"cpy":2.5,"x":3,"y":-4})"},
        {R"(["cubic",0,0,1,1,2,2])",
         R"({"type":"cubic","cp1x":0,"cp1y":0,"cp2x":1,"cp2y":1,"x":2,"y":2})"},
        {R"({"type":"close","x":9})", R"({"type":"close"})"},
        {R"({"type":4})", R"({"type":"close"})"},
        {R"(["close"])", R"({"type":"close"})"},
        {R"(["close",9,{"a":1}])", R"({"type":"close"})"},
        {R"({"type":"close","type":"close"})", "error: duplicate field `type`"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, SHAPE_PATH_COMMAND), c.expected) << c.input;
}

TEST(ShapePathCommand, RefusalsNameTheirCause) {
    // Tag indexes run from 0 to 4 and tag names match case exactly. A short positional array fails
    // on length for its variant, and coordinates must be numbers, not null or strings.
    const ReadCase cases[] = {
        {R"({"type":5})", "error: invalid value: integer `5`, expected variant index 0 <= i < 5"},
        {R"({"type":"Move","x":1,"y":2})",
         "error: unknown variant `Move`, expected one of `move`, `line`, `quad`, `cubic`, "
         "`close`"},
        {R"(["quad",1,2,3])",
         "error: invalid length 3, expected struct variant ShapePathCommand::Quad with 4 "
         "elements"},
        {R"(["move",1])",
         "error: invalid length 1, expected struct variant ShapePathCommand::Move with 2 "
         "elements"},
        {R"({"type":"cubic","cp1x":0,"cp1y":0,"cp2x":1,"cp2y":1,"x":2})",
         "error: missing field `y`"},
        {R"({"type":"move","x":1,"x":2,"y":3})", "error: duplicate field `x`"},
        {R"({"type":"move","type":"line","x":1,"y":2})", "error: duplicate field `type`"},
        {R"({"x":1,"y":2})", "error: missing field `type`"},
        {R"([])", "error: missing field `type`"},
        {R"({"type":"line","x":null,"y":2})", "error: invalid type: null, expected a JSON number"},
        {R"({"type":"line","x":"1","y":2})",
         R"(error: invalid type: string "1", expected a JSON number)"},
        {R"("move")",
         R"(error: invalid type: string "move", expected internally tagged enum ShapePathCommand)"},
        {R"({"type":true})", "error: invalid type: boolean `true`, expected variant identifier"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, SHAPE_PATH_COMMAND), c.expected) << c.input;
}

TEST(ShapePathCommand, ListIsWrittenAsOneArray) {
    // SHAPE_PATH reads mixed object and array commands and writes them as one array of objects.
    EXPECT_EQ(read_then_write(R"([{"type":"move","x":0,"y":0},["line",1,1],{"type":"close"}])",
                              SHAPE_PATH),
              R"([{"type":"move","x":0,"y":0},{"type":"line","x":1,"y":1},{"type":"close"}])");
}

TEST(ShapePathCommand, MemberReaderAndWriterAgree) {
    // read_content reads the command from already parsed content; -1 stays an integer and 0.5 a
    // double.
    auto content = platform::json::parse_content(R"(["line",-1,0.5])");
    ASSERT_TRUE(content);
    auto command = ShapePathCommand::read_content(*content);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->command,
              ShapePathVariant(PathLine{DisplayNumber(std::int64_t{-1}), DisplayNumber(0.5)}));
    platform::json::TextWriter writer;
    command->write_json(writer);
    EXPECT_EQ(std::move(writer).take(), R"({"type":"line","x":-1,"y":0.5})");
}

TEST(ShapePathCommand, ValueTreeRoundTripKeepsEveryVariant) {
    // One command per variant, with integer and floating coordinates mixed, goes to a value tree
    // and back and must compare equal.
    const std::vector<ShapePathCommand> path = {{PathMove{0, 1.5}},
                                                {PathLine{2, -3}},
                                                {PathQuad{1, 2, 3, 4}},
                                                {PathCubic{1, 2, 3, 4, 5, 6}},
                                                {PathClose{}}};
    auto back = platform::json::read_value(platform::json::to_value(path, SHAPE_PATH), SHAPE_PATH);
    ASSERT_TRUE(back) << back.error().detail;
    EXPECT_EQ(*back, path);
}

}  // namespace
}  // namespace docx_layout
