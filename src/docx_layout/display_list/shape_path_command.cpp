#include "docx_layout/display_list/shape_path_command.hpp"

namespace docx_layout {

std::expected<ShapePathCommand, platform::json::Error> ShapePathCommand::read_content(
    const platform::json::Content& content) {
    return platform::json::read_content(content, SHAPE_PATH_COMMAND);
}

void ShapePathCommand::write_json(platform::json::TextWriter& writer) const {
    SHAPE_PATH_COMMAND.write(writer, *this);
}

}  // namespace docx_layout
