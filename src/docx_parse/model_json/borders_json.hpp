#pragma once
// The JSON form of border lines and of sets of up to twelve sides.

#include "docx_parse/model/borders.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<BorderSpec, 6> BORDER_SPEC;
extern const platform::json::RecordCodec<Borders, 12> BORDERS;

}  // namespace docx_parse
