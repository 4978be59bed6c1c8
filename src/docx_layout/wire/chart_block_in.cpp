#include "docx_layout/wire/chart_block_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Only "id" is required: an array must reach it ([[], 3]), after which it
// may stop anywhere.
constinit const json::RecordCodec<ChartBlockIn, 9> CHART_BLOCK_IN = json::record<ChartBlockIn>(
    "ChartBlockIn", json::field<&ChartBlockIn::sdt_groups>("sdtGroups", SDT_GROUP_IN).defaulted(),
    json::field<&ChartBlockIn::id>("id", json::JSON_VALUE),
    json::field<&ChartBlockIn::chart>("chart", CHART_IN).defaulted(),
    json::field<&ChartBlockIn::width>("width", json::F64).defaulted(),
    json::field<&ChartBlockIn::height>("height", json::F64).defaulted(),
    json::field<&ChartBlockIn::doc_start>("docStart", json::I64).left_off(),
    json::field<&ChartBlockIn::doc_end>("docEnd", json::I64).left_off(),
    json::field<&ChartBlockIn::pm_start>("pmStart", json::I64).left_off(),
    json::field<&ChartBlockIn::pm_end>("pmEnd", json::I64).left_off());

}  // namespace docx_layout
