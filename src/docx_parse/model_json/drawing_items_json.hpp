#pragma once
// The run content items that hold a drawing record: a picture, a shape, a
// horizontal rule and a chart, each under its one key. The horizontal rule's
// own form is here too; the other three records have theirs beside the
// drawing records.

#include "docx_parse/model/horizontal_rule.hpp"
#include "docx_parse/model/run.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<HorizontalRule, 7> HORIZONTAL_RULE;
extern const platform::json::RecordCodec<RunDrawing, 1> RUN_DRAWING;
extern const platform::json::RecordCodec<RunShape, 1> RUN_SHAPE;
extern const platform::json::RecordCodec<RunHorizontalRule, 1> RUN_HORIZONTAL_RULE;
extern const platform::json::RecordCodec<RunChart, 1> RUN_CHART;

}  // namespace docx_parse
