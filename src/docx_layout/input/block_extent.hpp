#pragma once
// The caller's measure of a block, tagged by "kind" like the block itself:
// the typeset lines of a paragraph, the box of an image, shape, chart or text
// box, the rows, columns and cells of a table. Lists run parallel to the
// block's own lists (rows, cells, a cell's blocks, a shape's paragraphs);
// neither their lengths nor their kinds are compared with the block's here.

#include <optional>
#include <variant>
#include <vector>

#include "docx_layout/input/typeset_row.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_layout {

struct BlockExtent;

struct ParagraphExtent {
    std::vector<TypesetRow> lines;
    double total_height = 0;
    bool operator==(const ParagraphExtent&) const = default;
};

struct ImageExtent {
    double width = 0;
    double height = 0;
    bool operator==(const ImageExtent&) const = default;
};

struct ChartExtent {
    double width = 0;
    double height = 0;
    bool operator==(const ChartExtent&) const = default;
};

struct ShapeExtent {
    double width = 0;
    double height = 0;
    std::optional<std::vector<ParagraphExtent>> inner_measures;  // the shape's text
    bool operator==(const ShapeExtent&) const = default;
};

struct TextBoxExtent {
    double width = 0;
    double height = 0;
    std::vector<ParagraphExtent> inner_measures;  // the box's content
    bool operator==(const TextBoxExtent&) const = default;
};

struct TableCellExtent {
    std::vector<BlockExtent> blocks;
    double width = 0;
    double height = 0;
    std::optional<double> col_span;  // floats like every number here
    std::optional<double> row_span;
    bool operator==(const TableCellExtent&) const;
};

struct TableRowExtent {
    std::vector<TableCellExtent> cells;
    double height = 0;
    bool operator==(const TableRowExtent&) const = default;
};

struct TableExtent {
    std::vector<TableRowExtent> rows;
    std::vector<double> column_widths;
    double total_width = 0;
    double total_height = 0;
    bool operator==(const TableExtent&) const = default;
};

// The measures that carry nothing: the three breaks, and any kind this
// system does not know, which pagination refuses where it must place it.
struct SectionBreakExtent {
    bool operator==(const SectionBreakExtent&) const = default;
};
struct PageBreakExtent {
    bool operator==(const PageBreakExtent&) const = default;
};
struct ColumnBreakExtent {
    bool operator==(const ColumnBreakExtent&) const = default;
};
struct UnsupportedExtent {
    bool operator==(const UnsupportedExtent&) const = default;
};

// In the order of the kinds, which differs from the blocks' ("table" is
// the fifth here and the second there).
using BlockExtentKind =
    std::variant<ParagraphExtent, ImageExtent, ShapeExtent, ChartExtent, TableExtent, TextBoxExtent,
                 SectionBreakExtent, PageBreakExtent, ColumnBreakExtent, UnsupportedExtent>;

struct BlockExtent {
    BlockExtentKind kind;
    bool operator==(const BlockExtent&) const = default;
};

using BlockExtentKindCodec = platform::json::UnionCodec<BlockExtentKind, 10>;
using BlockExtentCodec = platform::json::MemberUnionCodec<&BlockExtent::kind, BlockExtentKindCodec>;

extern const platform::json::RecordCodec<ParagraphExtent, 2> PARAGRAPH_EXTENT;
extern const platform::json::RecordCodec<ImageExtent, 2> IMAGE_EXTENT;
extern const platform::json::RecordCodec<ChartExtent, 2> CHART_EXTENT;
extern const platform::json::RecordCodec<ShapeExtent, 3> SHAPE_EXTENT;
extern const platform::json::RecordCodec<TextBoxExtent, 3> TEXT_BOX_EXTENT;
extern const platform::json::RecordCodec<TableCellExtent, 5> TABLE_CELL_EXTENT;
extern const platform::json::RecordCodec<TableRowExtent, 2> TABLE_ROW_EXTENT;
extern const platform::json::RecordCodec<TableExtent, 4> TABLE_EXTENT;
extern const BlockExtentKindCodec BLOCK_EXTENT_KINDS;
extern const BlockExtentCodec BLOCK_EXTENT;

}  // namespace docx_layout
