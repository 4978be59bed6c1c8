#pragma once
// The JSON form of the small drawing records shapes and pictures share:
// offset, simple fill and gradient, outline with its line ends, transform,
// path commands and effects.

#include "docx_parse/model/shape.hpp"
#include "docx_parse/model/simple_paint.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<ShapeOffset, 2> SHAPE_OFFSET;
extern const platform::json::RecordCodec<GradientStop, 2> GRADIENT_STOP;
extern const platform::json::RecordCodec<GradientFill, 3> GRADIENT_FILL;
extern const platform::json::RecordCodec<ShapeFill, 3> SHAPE_FILL;
extern const platform::json::RecordCodec<LineEnd, 3> LINE_END;
extern const platform::json::RecordCodec<ShapeOutline, 8> SHAPE_OUTLINE;
extern const platform::json::RecordCodec<Transform2D, 3> TRANSFORM_2D;
extern const platform::json::UnionCodec<GeometryPathCommand, 5> GEOMETRY_PATH_COMMAND;
extern const platform::json::ListCodec<GeometryPathCommand> GEOMETRY_PATH;
extern const platform::json::RecordCodec<ShapeEffect, 8> SHAPE_EFFECT;
extern const platform::json::ListCodec<ShapeEffect> SHAPE_EFFECTS;

}  // namespace docx_parse
