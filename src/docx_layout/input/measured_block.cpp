/*
 * Pairs a block with its measure: "block" is read through LAYOUT_BLOCK's kind tag, and "measure"
 * through BLOCK_EXTENT.
 */
#include "docx_layout/input/measured_block.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const json::RecordCodec<MeasuredBlock, 2> MEASURED_BLOCK = json::record<MeasuredBlock>(
    "MeasuredBlock", json::field<&MeasuredBlock::block>("block", LAYOUT_BLOCK),
    json::field<&MeasuredBlock::measure>("measure", BLOCK_EXTENT));

}  // namespace docx_layout
