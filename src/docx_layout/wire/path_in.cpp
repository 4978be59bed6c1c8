#include "docx_layout/wire/path_in.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// A close is a unit record: any object, and an array with nothing after the tag.
constinit const json::UnionCodec<ShapePathVariant, 5> SHAPE_PATH_IN_VARIANTS =
    json::tagged<ShapePathVariant>("ShapePathCommand", "type", json::alt("move", PATH_MOVE),
                                   json::alt("line", PATH_LINE), json::alt("quad", PATH_QUAD),
                                   json::alt("cubic", PATH_CUBIC),
                                   json::alt("close", json::UNIT<PathClose>));

}  // namespace

constinit const ShapePathInCodec SHAPE_PATH_COMMAND_IN =
    json::through_member<&ShapePathCommand::command>(SHAPE_PATH_IN_VARIANTS);
constinit const json::ListCodec<ShapePathCommand> SHAPE_PATH_IN =
    json::list_of(SHAPE_PATH_COMMAND_IN);

}  // namespace docx_layout
