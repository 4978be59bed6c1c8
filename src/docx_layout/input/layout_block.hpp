#pragma once
// One block of the layout envelope, tagged by "kind". Kind strings are
// matched exactly; any other one is the unsupported block, which is no
// reading error (pagination refuses it where it must place it). Inside a
// table cell, buffered content also takes a kind's position (0 "paragraph"
// to 8 "columnBreak", 9 and above unsupported).

#include <variant>

#include "docx_layout/input/break_blocks.hpp"
#include "docx_layout/input/chart_block.hpp"
#include "docx_layout/input/image_block.hpp"
#include "docx_layout/input/paragraph_block.hpp"
#include "docx_layout/input/shape_block.hpp"
#include "docx_layout/input/table_block.hpp"
#include "docx_layout/input/text_box_block.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_layout {

struct UnsupportedBlock {
    bool operator==(const UnsupportedBlock&) const = default;
};

using LayoutBlockKind =
    std::variant<ParagraphBlock, TableBlock, ImageBlock, ShapeBlock, ChartBlock, TextBoxBlock,
                 SectionBreakBlock, PageBreakBlock, ColumnBreakBlock, UnsupportedBlock>;

struct LayoutBlock {
    LayoutBlockKind kind;
    bool operator==(const LayoutBlock&) const = default;
};

using LayoutBlockKindCodec = platform::json::UnionCodec<LayoutBlockKind, 10>;
using LayoutBlockCodec = platform::json::MemberUnionCodec<&LayoutBlock::kind, LayoutBlockKindCodec>;

extern const LayoutBlockKindCodec LAYOUT_BLOCK_KINDS;
extern const LayoutBlockCodec LAYOUT_BLOCK;

}  // namespace docx_layout
