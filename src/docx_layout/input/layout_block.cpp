/*
 * Builds the tagged-union codec for the "kind" of a block and wraps it so that a LayoutBlock reads
 * as its kind directly.
 */
#include "docx_layout/input/layout_block.hpp"

namespace docx_layout {

namespace json = platform::json;

// The alternatives are listed in the variant's order, which gives the positions that cell content
// uses. "unsupported" is the fallback, marked as_fallback.
constinit const LayoutBlockKindCodec LAYOUT_BLOCK_KINDS = json::tagged<LayoutBlockKind>(
    "LayoutBlock", "kind", json::alt("paragraph", PARAGRAPH_BLOCK), json::alt("table", TABLE_BLOCK),
    json::alt("image", IMAGE_BLOCK), json::alt("shape", SHAPE_BLOCK),
    json::alt("chart", CHART_BLOCK), json::alt("textBox", TEXT_BOX_BLOCK),
    json::alt("sectionBreak", SECTION_BREAK_BLOCK), json::alt("pageBreak", PAGE_BREAK_BLOCK),
    json::alt("columnBreak", COLUMN_BREAK_BLOCK),
    json::alt("unsupported", json::UNIT<UnsupportedBlock>).as_fallback());

// This reads and writes LayoutBlock through its single kind member, with no extra level of
// nesting.
constinit const LayoutBlockCodec LAYOUT_BLOCK =
    json::through_member<&LayoutBlock::kind>(LAYOUT_BLOCK_KINDS);

}  // namespace docx_layout
