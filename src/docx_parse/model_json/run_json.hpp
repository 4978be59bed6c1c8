#pragma once
// The JSON form of a run: the one-word tag "run", its formatting, its tracked
// formatting changes and its content, a list of twenty kinds of item tagged
// by "type" (in buffered content the tag may stand anywhere in the object or
// lead the array, and may be the kind's index). Also the legacy form-field
// data a field character carries.

#include "docx_parse/model/run.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<FieldFormData, 18> FIELD_FORM_DATA;
extern const platform::json::UnionCodec<RunContent, 20> RUN_CONTENT;
extern const platform::json::RecordCodec<Run, 4> RUN;

}  // namespace docx_parse
