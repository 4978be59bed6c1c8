#pragma once
// The JSON form of a drawing's frame records: size, text wrapping with its
// polygon, and anchored position with its axes. Pictures, shapes and charts
// hold them.

#include "docx_parse/model/drawing_frame.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<ImageSize, 2> IMAGE_SIZE;
extern const platform::json::RecordCodec<ImageWrapPoint, 2> IMAGE_WRAP_POINT;
extern const platform::json::RecordCodec<ImageWrap, 7> IMAGE_WRAP;
extern const platform::json::RecordCodec<OptionalPoint, 2> OPTIONAL_POINT;
extern const platform::json::RecordCodec<PositionAxis, 4> POSITION_AXIS;
extern const platform::json::RecordCodec<ImagePosition, 8> IMAGE_POSITION;

}  // namespace docx_parse
