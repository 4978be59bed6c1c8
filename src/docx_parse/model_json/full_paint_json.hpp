#pragma once
// The JSON form of the full fill and stroke of a shape or scene node, with
// their stops, tiling, rectangles and line ends.

#include "docx_parse/model/full_paint.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<RelativeRect, 4> RELATIVE_RECT;
extern const platform::json::RecordCodec<PaintStop, 2> PAINT_STOP;
extern const platform::json::RecordCodec<PictureTile, 6> PICTURE_TILE;
extern const platform::json::RecordCodec<ShapeFillPaint, 19> SHAPE_FILL_PAINT;
extern const platform::json::RecordCodec<StrokeEnd, 3> STROKE_END;
extern const platform::json::RecordCodec<ShapeStrokePaint, 12> SHAPE_STROKE_PAINT;

}  // namespace docx_parse
