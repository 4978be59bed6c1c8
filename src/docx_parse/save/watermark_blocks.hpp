#pragma once
// Where a header's blocks still hold the watermark shape the header was
// read with. The save writes the watermark from its record, so a paragraph
// that holds nothing but the shape is left out, and the record's paragraph
// is written only when no other block still shows a watermark shape:
// otherwise every save would add one more.

#include <cstddef>
#include <string_view>
#include <vector>

#include "docx_parse/model/block.hpp"

namespace docx_parse::save {

struct WatermarkBlocks {
    std::vector<bool> shape_only;  // per top-level block: a paragraph of the shape alone
    bool shape_elsewhere = false;  // some other block still holds a watermark shape
};

WatermarkBlocks find_watermark_blocks(const std::vector<BlockContent>& blocks);

// Whether preserved drawing markup holds a shape drawn as a watermark.
bool markup_holds_watermark(std::string_view xml);

}  // namespace docx_parse::save
