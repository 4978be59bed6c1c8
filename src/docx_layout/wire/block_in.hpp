#pragma once
// Blocks and measures as the build input carries them, tagged by "kind": a
// BlockIn per block, a MeasureIn per measure, a MeasuredBlockIn for the two
// together. Read from the value tree (the measured list, a note's content)
// the kind must be a word; read from buffered content (a table cell's blocks)
// it may also be the kind's position in wire_tags.hpp's order.
//
// A new record kind is one line in the variant below, before Unsupported, and
// one json::alt line in block_in.cpp, in the order of wire_tags.hpp.

#include <variant>

#include "docx_layout/wire/chart_block_in.hpp"
#include "docx_layout/wire/image_block_in.hpp"
#include "docx_layout/wire/measure_in.hpp"
#include "docx_layout/wire/paragraph_block_in.hpp"
#include "docx_layout/wire/table_block_in.hpp"
#include "docx_layout/wire/shape_block_in.hpp"
#include "docx_layout/wire/table_extent_in.hpp"
#include "docx_layout/wire/text_box_block_in.hpp"
#include "docx_layout/wire/wire_tags.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_layout {

using BlockInKind = std::variant<  //
    ParagraphBlockIn,              //
    TableBlockIn,                  //
    ImageBlockIn,                  //
    TextBoxBlockIn,                //
    ShapeBlockIn,                  //
    ChartBlockIn,                  //
    Unsupported>;

struct BlockIn {
    BlockInKind kind;
    bool operator==(const BlockIn&) const = default;
};

// Shapes and charts are both measured by their box; the kind tells which.
using MeasureInKind = std::variant<  //
    ParagraphExtentIn, TableExtentIn, ImageExtentIn, TextBoxExtentIn, BoxExtentIn, BoxExtentIn,
    Unsupported>;

struct MeasureIn {
    MeasureInKind kind;
    bool operator==(const MeasureIn&) const = default;
};

struct MeasuredBlockIn {
    BlockIn block;
    MeasureIn measure;
    bool operator==(const MeasuredBlockIn&) const = default;
};

using BlockInKindCodec =
    platform::json::UnionCodec<BlockInKind, std::variant_size_v<BlockInKind>>;
using BlockInCodec = platform::json::MemberUnionCodec<&BlockIn::kind, BlockInKindCodec>;
using MeasureInKindCodec =
    platform::json::UnionCodec<MeasureInKind, std::variant_size_v<MeasureInKind>>;
using MeasureInCodec = platform::json::MemberUnionCodec<&MeasureIn::kind, MeasureInKindCodec>;

extern const BlockInKindCodec BLOCK_IN_KINDS;
extern const BlockInCodec BLOCK_IN;
extern const MeasureInKindCodec MEASURE_IN_KINDS;
extern const MeasureInCodec MEASURE_IN;
extern const platform::json::RecordCodec<MeasuredBlockIn, 2> MEASURED_BLOCK_IN;

}  // namespace docx_layout
