#pragma once
// One command of a shape's outline, tagged by "type". Coordinates are in the
// shape's own path space; the painter places them in the shape's box.

#include <expected>
#include <variant>

#include "docx_layout/display_list/display_number.hpp"
#include "platform/json/content.hpp"
#include "platform/json/union.hpp"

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

namespace path_records {
namespace json = platform::json;
// A close has no content: whatever stands beside its tag, in an object or an
// array, is passed over rather than refused.
struct CloseCodec final : json::Codec<PathClose> {
    constexpr CloseCodec() = default;
    std::expected<void, json::Error> read(json::Source& source, PathClose&) const override {
        json::Value ignored;
        return json::JSON_VALUE.read(source, ignored);
    }
    json::Value to_value(const PathClose&) const override { return json::Value(json::Object{}); }
    void write(json::TextWriter& writer, const PathClose&) const override {
        writer.raw_value("{}");
    }
};
inline constexpr CloseCodec CLOSE;
inline constexpr auto MOVE =
    json::record<PathMove>("ShapePathCommand::Move", json::field<&PathMove::x>("x", DISPLAY_NUMBER),
                           json::field<&PathMove::y>("y", DISPLAY_NUMBER))
        .with_prefix("struct variant");
inline constexpr auto LINE =
    json::record<PathLine>("ShapePathCommand::Line", json::field<&PathLine::x>("x", DISPLAY_NUMBER),
                           json::field<&PathLine::y>("y", DISPLAY_NUMBER))
        .with_prefix("struct variant");
inline constexpr auto QUAD =
    json::record<PathQuad>("ShapePathCommand::Quad",
                           json::field<&PathQuad::cpx>("cpx", DISPLAY_NUMBER),
                           json::field<&PathQuad::cpy>("cpy", DISPLAY_NUMBER),
                           json::field<&PathQuad::x>("x", DISPLAY_NUMBER),
                           json::field<&PathQuad::y>("y", DISPLAY_NUMBER))
        .with_prefix("struct variant");
inline constexpr auto CUBIC =
    json::record<PathCubic>("ShapePathCommand::Cubic",
                            json::field<&PathCubic::cp1x>("cp1x", DISPLAY_NUMBER),
                            json::field<&PathCubic::cp1y>("cp1y", DISPLAY_NUMBER),
                            json::field<&PathCubic::cp2x>("cp2x", DISPLAY_NUMBER),
                            json::field<&PathCubic::cp2y>("cp2y", DISPLAY_NUMBER),
                            json::field<&PathCubic::x>("x", DISPLAY_NUMBER),
                            json::field<&PathCubic::y>("y", DISPLAY_NUMBER))
        .with_prefix("struct variant");
inline constexpr auto VARIANTS = json::tagged<ShapePathVariant>(
    "ShapePathCommand", "type", json::alt("move", MOVE), json::alt("line", LINE),
    json::alt("quad", QUAD), json::alt("cubic", CUBIC), json::alt("close", CLOSE));
}  // namespace path_records

struct ShapePathCommandCodec final : platform::json::Codec<ShapePathCommand> {
    constexpr ShapePathCommandCodec() = default;
    std::expected<void, platform::json::Error> read(platform::json::Source& source,
                                                    ShapePathCommand& out) const override {
        return path_records::VARIANTS.read(source, out.command);
    }
    platform::json::Value to_value(const ShapePathCommand& command) const override {
        return path_records::VARIANTS.to_value(command.command);
    }
    void write(platform::json::TextWriter& writer, const ShapePathCommand& command) const override {
        path_records::VARIANTS.write(writer, command.command);
    }
};

inline constexpr ShapePathCommandCodec SHAPE_PATH_COMMAND;
inline constexpr auto SHAPE_PATH = platform::json::list_of(SHAPE_PATH_COMMAND);

}  // namespace docx_layout
