#pragma once
// One command of a shape's outline, tagged by "type". In a shape primitive
// of the display list the coordinates are page pixels, drawn as they stand;
// a shape block of the build input carries them in the unit square of its
// box, and display-list construction maps them onto the page.

#include <expected>
#include <variant>

#include "docx_layout/display_list/display_number.hpp"
#include "platform/json/codec.hpp"
#include "platform/json/content.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct PathMove {
    DisplayNumber x, y;
    bool operator==(const PathMove&) const = default;
};
struct PathLine {
    DisplayNumber x, y;
    bool operator==(const PathLine&) const = default;
};
struct PathQuad {
    DisplayNumber cpx, cpy, x, y;
    bool operator==(const PathQuad&) const = default;
};
struct PathCubic {
    DisplayNumber cp1x, cp1y, cp2x, cp2y, x, y;
    bool operator==(const PathCubic&) const = default;
};
struct PathClose {
    bool operator==(const PathClose&) const = default;
};

using ShapePathVariant = std::variant<PathMove, PathLine, PathQuad, PathCubic, PathClose>;

struct ShapePathCommand {
    ShapePathVariant command;

    static std::expected<ShapePathCommand, platform::json::Error> read_content(
        const platform::json::Content& content);
    // One element of the geometryPath array; the shape writer adds the brackets.
    void write_json(platform::json::TextWriter& writer) const;
    bool operator==(const ShapePathCommand&) const = default;
};

struct ShapePathCommandCodec final : platform::json::Codec<ShapePathCommand> {
    constexpr ShapePathCommandCodec() = default;
    std::expected<void, platform::json::Error> read(platform::json::Source& source,
                                                    ShapePathCommand& out) const override;
    platform::json::Value to_value(const ShapePathCommand& command) const override;
    void write(platform::json::TextWriter& writer, const ShapePathCommand& command) const override;
};

// The coordinate records, shared with the build input's reader of paths.
extern const platform::json::RecordCodec<PathMove, 2> PATH_MOVE;
extern const platform::json::RecordCodec<PathLine, 2> PATH_LINE;
extern const platform::json::RecordCodec<PathQuad, 4> PATH_QUAD;
extern const platform::json::RecordCodec<PathCubic, 6> PATH_CUBIC;
extern const ShapePathCommandCodec SHAPE_PATH_COMMAND;
extern const platform::json::ListCodec<ShapePathCommand> SHAPE_PATH;

}  // namespace docx_layout
