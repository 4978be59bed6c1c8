#pragma once
// The JSON form of colours and shadings. A colour's four numbers may be left
// off the end of its array form (5 to 9 elements read).

#include "docx_parse/model/color.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<ColorValue, 9> COLOR_VALUE;
extern const platform::json::RecordCodec<ShadingProperties, 3> SHADING_PROPERTIES;

}  // namespace docx_parse
