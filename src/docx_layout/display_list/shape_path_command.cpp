/*
 * Reads and writes one outline command as a variant tagged by its "type" key. Move, line, quad and
 * cubic each have a coordinate record; close has a hand-written codec with no fields. VARIANTS
 * ties each tag word to its codec, and ShapePathCommandCodec forwards reading, value conversion
 * and writing to it on the wrapped variant. SHAPE_PATH applies that codec to each element of a
 * list, and read_content and write_json are thin entry points over it.
 */
#include "docx_layout/display_list/shape_path_command.hpp"

#include "platform/json/union.hpp"

namespace docx_layout {

namespace json = platform::json;

// No coordinate is left_off, so a move or line command needs both x and y. The quad and cubic
// records follow the same rule.
constinit const json::RecordCodec<PathMove, 2> PATH_MOVE =
    json::record<PathMove>("ShapePathCommand::Move", json::field<&PathMove::x>("x", DISPLAY_NUMBER),
                           json::field<&PathMove::y>("y", DISPLAY_NUMBER))
        .with_prefix("struct variant");
constinit const json::RecordCodec<PathLine, 2> PATH_LINE =
    json::record<PathLine>("ShapePathCommand::Line", json::field<&PathLine::x>("x", DISPLAY_NUMBER),
                           json::field<&PathLine::y>("y", DISPLAY_NUMBER))
        .with_prefix("struct variant");
constinit const json::RecordCodec<PathQuad, 4> PATH_QUAD =
    json::record<PathQuad>("ShapePathCommand::Quad",
                           json::field<&PathQuad::cpx>("cpx", DISPLAY_NUMBER),
                           json::field<&PathQuad::cpy>("cpy", DISPLAY_NUMBER),
                           json::field<&PathQuad::x>("x", DISPLAY_NUMBER),
                           json::field<&PathQuad::y>("y", DISPLAY_NUMBER))
        .with_prefix("struct variant");
// Keys run in drawing order: first control point, second control point, then the end point.
constinit const json::RecordCodec<PathCubic, 6> PATH_CUBIC =
    json::record<PathCubic>("ShapePathCommand::Cubic",
                            json::field<&PathCubic::cp1x>("cp1x", DISPLAY_NUMBER),
                            json::field<&PathCubic::cp1y>("cp1y", DISPLAY_NUMBER),
                            json::field<&PathCubic::cp2x>("cp2x", DISPLAY_NUMBER),
                            json::field<&PathCubic::cp2y>("cp2y", DISPLAY_NUMBER),
                            json::field<&PathCubic::x>("x", DISPLAY_NUMBER),
                            json::field<&PathCubic::y>("y", DISPLAY_NUMBER))
        .with_prefix("struct variant");

namespace {

// A close has no content: whatever stands beside its tag, in an object or an
// array, is passed over rather than refused.
struct CloseCodec final : json::Codec<PathClose> {
    constexpr CloseCodec() = default;
    // Reads and discards one whole JSON value so the source moves past it. Only an error from that
    // read is returned.
    std::expected<void, json::Error> read(json::Source& source, PathClose&) const override {
        json::Value ignored;
        return json::JSON_VALUE.read(source, ignored);
    }
    // Both output forms give an empty object, since a close carries no fields of its own.
    json::Value to_value(const PathClose&) const override { return json::Value(json::Object{}); }
    void write(json::TextWriter& writer, const PathClose&) const override {
        writer.raw_value("{}");
    }
};
constinit const CloseCodec CLOSE;
// There are five alternatives, one per variant type, each chosen by the word in the "type" key.
constinit const json::UnionCodec<ShapePathVariant, 5> VARIANTS = json::tagged<ShapePathVariant>(
    "ShapePathCommand", "type", json::alt("move", PATH_MOVE), json::alt("line", PATH_LINE),
    json::alt("quad", PATH_QUAD), json::alt("cubic", PATH_CUBIC), json::alt("close", CLOSE));

}  // namespace

constinit const ShapePathCommandCodec SHAPE_PATH_COMMAND;
// Applies the single-command codec to every element of an outline's command array.
constinit const json::ListCodec<ShapePathCommand> SHAPE_PATH = json::list_of(SHAPE_PATH_COMMAND);

std::expected<void, json::Error> ShapePathCommandCodec::read(json::Source& source,
                                                             ShapePathCommand& out) const {
    // Decodes straight into the wrapped variant; any error from VARIANTS is passed back unchanged.
    return VARIANTS.read(source, out.command);
}

json::Value ShapePathCommandCodec::to_value(const ShapePathCommand& command) const {
    return VARIANTS.to_value(command.command);
}

void ShapePathCommandCodec::write(json::TextWriter& writer, const ShapePathCommand& command) const {
    VARIANTS.write(writer, command.command);
}

// Decodes already parsed content with the same single-command codec.
std::expected<ShapePathCommand, json::Error> ShapePathCommand::read_content(
    const json::Content& content) {
    return json::read_content(content, SHAPE_PATH_COMMAND);
}

// Goes through SHAPE_PATH_COMMAND, the same codec SHAPE_PATH uses for each element.
void ShapePathCommand::write_json(json::TextWriter& writer) const {
    SHAPE_PATH_COMMAND.write(writer, *this);
}

}  // namespace docx_layout
