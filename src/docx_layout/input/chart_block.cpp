/*
 * Binds each ChartBlock member to its JSON key and reader, so a "chart" block of the envelope
 * reads into the struct and compares member by member.
 */
#include "docx_layout/input/chart_block.hpp"

namespace docx_layout {

namespace json = platform::json;

// Keys run in member order, which also fixes the order of the array form; no field is marked
// left_off, so none of the 14 may be dropped from that form. Numbers go through F64, except
// relativeHeight, which is read as U64.
constinit const json::RecordCodec<ChartBlock, 14> CHART_BLOCK = json::record<ChartBlock>(
    "ChartBlock", json::field<&ChartBlock::sdt_groups>("sdtGroups", SDT_GROUP),
    json::field<&ChartBlock::id>("id", BLOCK_ID),
    json::field<&ChartBlock::chart>("chart", json::JSON_VALUE),
    json::field<&ChartBlock::width>("width", json::F64),
    json::field<&ChartBlock::height>("height", json::F64),
    json::field<&ChartBlock::position>("position", IMAGE_RUN_POSITION),
    json::field<&ChartBlock::wrap_type>("wrapType", json::STR),
    json::field<&ChartBlock::wrap_text>("wrapText", json::STR),
    json::field<&ChartBlock::relative_height>("relativeHeight", json::U64),
    json::field<&ChartBlock::behind_doc>("behindDoc", json::BOOL),
    json::field<&ChartBlock::doc_start>("docStart", json::F64),
    json::field<&ChartBlock::doc_end>("docEnd", json::F64),
    json::field<&ChartBlock::pm_start>("pmStart", json::F64),
    json::field<&ChartBlock::pm_end>("pmEnd", json::F64));

}  // namespace docx_layout
