#pragma once
// A shape's outline as the build input carries it: the display list's own
// path commands, tagged by "type", with coordinates kept in the kind they
// arrived in. The display list passes over whatever stands beside a close's
// tag; here a close takes nothing, so ["close", 5] is refused rather than
// drawn from a command nobody wrote.

#include "docx_layout/display_list/shape_path_command.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_layout {

using ShapePathInCodec = platform::json::MemberUnionCodec<
    &ShapePathCommand::command,
    platform::json::UnionCodec<ShapePathVariant, std::variant_size_v<ShapePathVariant>>>;

extern const ShapePathInCodec SHAPE_PATH_COMMAND_IN;
extern const platform::json::ListCodec<ShapePathCommand> SHAPE_PATH_IN;

}  // namespace docx_layout
