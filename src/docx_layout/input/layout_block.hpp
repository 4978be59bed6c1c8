#pragma once
// One block of the layout envelope, tagged by "kind". Kind strings are
// matched exactly; any other one is the unsupported block, which is no
// reading error (pagination refuses it where it must place it). Inside a
// table cell, buffered content also takes a kind's position (0 "paragraph"
// to 8 "columnBreak", 9 and above unsupported).

#include <variant>

#include "docx_layout/input/break_blocks.hpp"
#include "docx_layout/input/paragraph_block.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

enum class PendingKind { Table, Image, Shape, Chart, TextBox };

// A block whose record this reader does not read yet: its members as they
// came (without "kind"), so nothing is lost.
template <PendingKind K>
struct PendingBlock {
    platform::json::Value members;
    bool operator==(const PendingBlock&) const = default;
};

using TableBlock = PendingBlock<PendingKind::Table>;
using ImageBlock = PendingBlock<PendingKind::Image>;
using ShapeBlock = PendingBlock<PendingKind::Shape>;
using ChartBlock = PendingBlock<PendingKind::Chart>;
using TextBoxBlock = PendingBlock<PendingKind::TextBox>;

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
