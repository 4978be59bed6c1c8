/*
 * Defines the JSON codecs for DrawingML paint and geometry: offsets, gradients, fills, line ends,
 * outlines, 2D transforms, path commands and effects. Colours nest the shared colour codec
 * throughout. Gradients nest their stop codec, and both a fill and an outline nest the gradient
 * codec. Path commands form a union tagged by "type". Each command kind is a record with the
 * "struct variant" prefix, except close, which has no fields.
 */
#include "docx_parse/model_json/drawing_paint_json.hpp"

#include "docx_parse/model_json/color_json.hpp"

namespace docx_parse {

namespace json = platform::json;
using ooxml_drawingml::PathClose;
using ooxml_drawingml::PathCubic;
using ooxml_drawingml::PathLine;
using ooxml_drawingml::PathMove;
using ooxml_drawingml::PathQuad;

constinit const json::RecordCodec<ShapeOffset, 2> SHAPE_OFFSET =
    json::record<ShapeOffset>("ShapeOffset", json::field<&ShapeOffset::x>("x", json::F64),
                              json::field<&ShapeOffset::y>("y", json::F64));

// A stop is a position number and a colour record.
constinit const json::RecordCodec<GradientStop, 2> GRADIENT_STOP = json::record<GradientStop>(
    "GradientStop", json::field<&GradientStop::position>("position", json::F64),
    json::field<&GradientStop::color>("color", COLOR_VALUE));

// Type is free text, angle a number, and stops a list read through GRADIENT_STOP.
constinit const json::RecordCodec<GradientFill, 3> GRADIENT_FILL =
    json::record<GradientFill>("GradientFill", json::field<&GradientFill::type>("type", json::STR),
                               json::field<&GradientFill::angle>("angle", json::F64),
                               json::field<&GradientFill::stops>("stops", GRADIENT_STOP));

// Colour and gradient are read and written independently of type; nothing in this codec ties them
// together.
constinit const json::RecordCodec<ShapeFill, 3> SHAPE_FILL =
    json::record<ShapeFill>("ShapeFill", json::field<&ShapeFill::type>("type", json::STR),
                            json::field<&ShapeFill::color>("color", COLOR_VALUE),
                            json::field<&ShapeFill::gradient>("gradient", GRADIENT_FILL));

// Width and length are null_when_absent, like the horizontal rule's widths, while type stays an
// ordinary text field.
constinit const json::RecordCodec<LineEnd, 3> LINE_END =
    json::record<LineEnd>("LineEnd", json::field<&LineEnd::type>("type", json::STR),
                          json::field<&LineEnd::width>("width", json::STR).null_when_absent(),
                          json::field<&LineEnd::length>("length", json::STR).null_when_absent());

// Eight fields. Both arrow ends share LINE_END, and a gradient outline reuses GRADIENT_FILL.
constinit const json::RecordCodec<ShapeOutline, 8> SHAPE_OUTLINE = json::record<ShapeOutline>(
    "ShapeOutline", json::field<&ShapeOutline::width>("width", json::F64),
    json::field<&ShapeOutline::color>("color", COLOR_VALUE),
    json::field<&ShapeOutline::gradient>("gradient", GRADIENT_FILL),
    json::field<&ShapeOutline::style>("style", json::STR),
    json::field<&ShapeOutline::cap>("cap", json::STR),
    json::field<&ShapeOutline::join>("join", json::STR),
    json::field<&ShapeOutline::headEnd>("headEnd", LINE_END),
    json::field<&ShapeOutline::tailEnd>("tailEnd", LINE_END));

// Rotation is a number, and the two flips are flags.
constinit const json::RecordCodec<Transform2D, 3> TRANSFORM_2D = json::record<Transform2D>(
    "Transform2D", json::field<&Transform2D::rotation>("rotation", json::F64),
    json::field<&Transform2D::flipH>("flipH", json::BOOL),
    json::field<&Transform2D::flipV>("flipV", json::BOOL));

namespace {

// Move and Line have the same x and y fields, so only the "type" tag tells them apart.
constinit const json::RecordCodec<PathMove, 2> MOVE =
    json::record<PathMove>("GeometryPathCommand::Move", json::field<&PathMove::x>("x", json::F64),
                           json::field<&PathMove::y>("y", json::F64))
        .with_prefix("struct variant");
constinit const json::RecordCodec<PathLine, 2> LINE =
    json::record<PathLine>("GeometryPathCommand::Line", json::field<&PathLine::x>("x", json::F64),
                           json::field<&PathLine::y>("y", json::F64))
        .with_prefix("struct variant");
// Quad carries one control point (cpx, cpy) before its end point.
constinit const json::RecordCodec<PathQuad, 4> QUAD =
    json::record<PathQuad>(
        "GeometryPathCommand::Quad", json::field<&PathQuad::cpx>("cpx", json::F64),
        json::field<&PathQuad::cpy>("cpy", json::F64), json::field<&PathQuad::x>("x", json::F64),
        json::field<&PathQuad::y>("y", json::F64))
        .with_prefix("struct variant");
// Cubic carries two control points, then the end point, in that field order.
constinit const json::RecordCodec<PathCubic, 6> CUBIC =
    json::record<PathCubic>(
        "GeometryPathCommand::Cubic", json::field<&PathCubic::cp1x>("cp1x", json::F64),
        json::field<&PathCubic::cp1y>("cp1y", json::F64),
        json::field<&PathCubic::cp2x>("cp2x", json::F64),
        json::field<&PathCubic::cp2y>("cp2y", json::F64),
        json::field<&PathCubic::x>("x", json::F64), json::field<&PathCubic::y>("y", json::F64))
        .with_prefix("struct variant");

}  // namespace

// The "type" tag picks the alternative among move, line, quad, cubic and close. Close has no
// fields and uses the unit codec.
constinit const json::UnionCodec<GeometryPathCommand, 5> GEOMETRY_PATH_COMMAND =
    json::tagged<GeometryPathCommand>("GeometryPathCommand", "type", json::alt("move", MOVE),
                                      json::alt("line", LINE), json::alt("quad", QUAD),
                                      json::alt("cubic", CUBIC),
                                      json::alt("close", json::UNIT<PathClose>));
// A path is a list of these commands, kept in order.
constinit const json::ListCodec<GeometryPathCommand> GEOMETRY_PATH =
    json::list_of<GeometryPathCommand>(GEOMETRY_PATH_COMMAND);

// Kind is text, colour a colour record, and the five measures numbers; rawName is kept as text.
constinit const json::RecordCodec<ShapeEffect, 8> SHAPE_EFFECT =
    json::record<ShapeEffect>("ShapeEffect", json::field<&ShapeEffect::kind>("kind", json::STR),
                              json::field<&ShapeEffect::color>("color", COLOR_VALUE),
                              json::field<&ShapeEffect::opacity>("opacity", json::F64),
                              json::field<&ShapeEffect::blurRadius>("blurRadius", json::F64),
                              json::field<&ShapeEffect::distance>("distance", json::F64),
                              json::field<&ShapeEffect::direction>("direction", json::F64),
                              json::field<&ShapeEffect::size>("size", json::F64),
                              json::field<&ShapeEffect::rawName>("rawName", json::STR));
// A shape's effects, as a list of these records.
constinit const json::ListCodec<ShapeEffect> SHAPE_EFFECTS =
    json::list_of<ShapeEffect>(SHAPE_EFFECT);

}  // namespace docx_parse
