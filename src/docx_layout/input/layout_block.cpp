#include "docx_layout/input/layout_block.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

template <PendingKind K>
constexpr auto PENDING_BLOCK = json::through_member<&PendingBlock<K>::members>(json::JSON_VALUE);

}  // namespace

constinit const LayoutBlockKindCodec LAYOUT_BLOCK_KINDS = json::tagged<LayoutBlockKind>(
    "LayoutBlock", "kind", json::alt("paragraph", PARAGRAPH_BLOCK),
    json::alt("table", PENDING_BLOCK<PendingKind::Table>),
    json::alt("image", PENDING_BLOCK<PendingKind::Image>),
    json::alt("shape", PENDING_BLOCK<PendingKind::Shape>),
    json::alt("chart", PENDING_BLOCK<PendingKind::Chart>),
    json::alt("textBox", PENDING_BLOCK<PendingKind::TextBox>),
    json::alt("sectionBreak", SECTION_BREAK_BLOCK), json::alt("pageBreak", PAGE_BREAK_BLOCK),
    json::alt("columnBreak", COLUMN_BREAK_BLOCK),
    json::alt("unsupported", json::UNIT<UnsupportedBlock>).as_fallback());

constinit const LayoutBlockCodec LAYOUT_BLOCK =
    json::through_member<&LayoutBlock::kind>(LAYOUT_BLOCK_KINDS);

}  // namespace docx_layout
