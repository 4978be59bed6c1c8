#pragma once
// One element of the envelope's "measured" list: a block with the measure the
// caller made of it. The two are paired as they come; pagination requires a
// content block's measure to be of its kind.

#include "docx_layout/input/block_extent.hpp"
#include "docx_layout/input/layout_block.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct MeasuredBlock {
    LayoutBlock block;
    BlockExtent measure;
    bool operator==(const MeasuredBlock&) const = default;
};

extern const platform::json::RecordCodec<MeasuredBlock, 2> MEASURED_BLOCK;

}  // namespace docx_layout
