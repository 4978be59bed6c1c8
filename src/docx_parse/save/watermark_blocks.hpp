#pragma once
// Where a header's blocks still hold the watermark shape the header was
// read with. The save writes the watermark from its record, so a paragraph
// that holds nothing but the shape is left out, and the record's paragraph
// is written only when no other block still shows a watermark shape:
// otherwise every save would add one more.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/watermark.hpp"

namespace docx_parse::save {

struct WatermarkBlocks {
    std::vector<bool> shape_only;  // per top-level block: a paragraph of the shape alone
    bool shape_elsewhere = false;  // some other block still holds a watermark shape
    // The watermark the first paragraph of the shape alone shows, read back
    // from its markup (media left unresolved).
    std::optional<Watermark> shown;
};

WatermarkBlocks find_watermark_blocks(const std::vector<BlockContent>& blocks);

// Whether a header's own shape still shows what its record says, so that
// an unedited header keeps its paragraph as written.
bool shows_record(const Watermark& shown, const Watermark& record);

// Whether preserved drawing markup holds a shape drawn as a watermark.
bool markup_holds_watermark(std::string_view xml);

}  // namespace docx_parse::save
