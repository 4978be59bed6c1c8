#pragma once
// The JSON form of a chart: its content records (the chart component's
// tables) and the frame of the drawing that shows it.

#include "docx_parse/model/chart_part.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<Chart, 17> CHART;

}  // namespace docx_parse
