#pragma once
// A table block as the build input carries it back to drawing: its rows,
// their cells with the cells' borders, padding and tracked markers, each
// cell's blocks (read by the block union again, so tables nest as deep as
// the reading's nesting budget lets them), and a floating table's position.
// The writer gives the whole resident table; these records keep the keys
// drawing reads and skip the rest. Caption and description have no resident
// counterpart, so on the layout road they are always absent.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/table_block.hpp"
#include "docx_layout/wire/cell_borders_in.hpp"
#include "docx_layout/wire/cell_marker_in.hpp"
#include "docx_layout/wire/edge_lengths_in.hpp"
#include "docx_layout/wire/revision_info_in.hpp"
#include "docx_layout/wire/sdt_group_in.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct BlockIn;

struct TableCellIn {
    std::optional<std::string> text_direction;  // as the layout input names it
    std::vector<BlockIn> blocks;
    std::optional<std::uint32_t> col_span;
    std::optional<std::uint32_t> row_span;
    std::optional<std::string> background;
    std::optional<CellBordersIn> borders;
    std::optional<CellPaddingIn> padding;  // px
    std::optional<std::string> vertical_align;
    std::optional<bool> no_wrap;
    std::optional<CellMarkerIn> tracked_marker;
    bool operator==(const TableCellIn&) const;
};

struct TableRowIn {
    std::vector<TableCellIn> cells;
    std::optional<bool> is_header;
    std::optional<RevisionInfoIn> tracked_ins;
    std::optional<RevisionInfoIn> tracked_del;
    bool operator==(const TableRowIn&) const = default;
};

struct TableBlockIn {
    std::vector<SdtGroupIn> sdt_groups;
    platform::json::Value id;  // as the layout input gave it, null included
    std::vector<TableRowIn> rows;
    std::optional<bool> bidi;
    std::optional<std::string> justification;
    std::optional<double> indent;  // px
    std::optional<std::uint8_t> compatibility_mode;
    std::optional<double> cell_margin_left;  // px
    std::optional<std::string> caption;
    std::optional<std::string> description;
    std::optional<FloatingTablePosition> floating;
    bool operator==(const TableBlockIn&) const = default;
};

extern const platform::json::RecordCodec<TableCellIn, 10> TABLE_CELL_IN;
extern const platform::json::RecordCodec<TableRowIn, 4> TABLE_ROW_IN;
extern const platform::json::RecordCodec<TableBlockIn, 11> TABLE_BLOCK_IN;

}  // namespace docx_layout

// A cell holds blocks, so the block union completes this header.
#include "docx_layout/wire/block_in.hpp"
