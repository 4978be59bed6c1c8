#pragma once
// A table: its rows, the rows' cells, and the blocks of each cell, read by
// the block union again, so tables nest as deep as the reader's nesting
// budget lets them. Also the position of a floating table. The measured
// sizes come with the table's measure, whose lists run parallel.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/block_id.hpp"
#include "docx_layout/input/box_edges.hpp"
#include "docx_layout/input/cell_borders.hpp"
#include "docx_layout/input/preferred_width.hpp"
#include "docx_layout/input/sdt_group.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct LayoutBlock;

// A floating table's frames, offsets and distances from text (px).
struct FloatingTablePosition {
    std::optional<std::string> horz_anchor;
    std::optional<double> tblp_x;
    std::optional<std::string> tblp_x_spec;
    std::optional<std::string> vert_anchor;  // absent counts as "text"
    std::optional<double> tblp_y;
    std::optional<std::string> tblp_y_spec;
    std::optional<double> top_from_text;
    std::optional<double> right_from_text;
    std::optional<double> bottom_from_text;
    std::optional<double> left_from_text;
    bool operator==(const FloatingTablePosition&) const = default;
};

struct TableCell {
    platform::Boxed<std::string> text_direction;
    BlockId id;
    std::vector<LayoutBlock> blocks;
    std::optional<double> col_span;  // floats, as every number here
    std::optional<double> row_span;
    std::optional<double> width;
    std::optional<double> width_value;
    platform::Boxed<std::string> width_type;
    platform::Boxed<PreferredWidth> preferred_width;
    std::optional<std::uint64_t> grid_start;
    std::optional<double> min_content_width;
    std::optional<double> max_content_width;
    std::optional<std::string> vertical_align;
    platform::Boxed<std::string> background;
    platform::Boxed<CellBorders> borders;
    platform::Boxed<BoxEdges> padding;
    std::optional<bool> no_wrap;
    platform::Boxed<platform::json::Value> tracked_marker;
    bool operator==(const TableCell&) const;
};

struct TableRow {
    BlockId id;
    std::vector<TableCell> cells;
    std::optional<double> height;
    std::optional<std::string> height_rule;  // "exact" with a height keeps the row whole
    std::optional<bool> is_header;           // leading header rows repeat
    std::optional<bool> cant_split;
    std::optional<std::uint64_t> grid_before;
    std::optional<std::uint64_t> grid_after;
    platform::Boxed<PreferredWidth> width_before;
    platform::Boxed<PreferredWidth> width_after;
    platform::Boxed<platform::json::Value> tracked_ins;
    platform::Boxed<platform::json::Value> tracked_del;
    bool operator==(const TableRow&) const = default;
};

struct TableBlock {
    std::optional<std::vector<SdtGroup>> sdt_groups;
    BlockId id;
    std::vector<TableRow> rows;
    platform::Boxed<std::vector<double>> column_widths;
    platform::Boxed<std::vector<double>> grid_widths;
    std::optional<double> width;
    platform::Boxed<std::string> width_type;
    platform::Boxed<PreferredWidth> preferred_width;
    platform::Boxed<std::string> layout_mode;
    platform::Boxed<std::string> width_algorithm;
    platform::Boxed<platform::json::Value> style_cascade;
    platform::Boxed<std::string> background;
    platform::Boxed<std::string> justification;
    std::optional<bool> bidi;
    platform::Boxed<double> indent;
    platform::Boxed<FloatingTablePosition> floating;  // present exactly when the table floats
    platform::Boxed<std::uint8_t> compatibility_mode;
    platform::Boxed<double> cell_margin_left;
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    bool operator==(const TableBlock&) const = default;
};

// The tblpY of a nested floating table that stacks like an in-flow table
// shifted down by it: anchored to the text, at a plain horizontal place.
// Pagination and drawing both place such tables by it.
std::optional<double> floating_table_text_offset(const FloatingTablePosition* position);

extern const platform::json::RecordCodec<FloatingTablePosition, 10> FLOATING_TABLE_POSITION;
extern const platform::json::RecordCodec<TableCell, 18> TABLE_CELL;
extern const platform::json::RecordCodec<TableRow, 12> TABLE_ROW;
extern const platform::json::RecordCodec<TableBlock, 20> TABLE_BLOCK;

}  // namespace docx_layout

// A cell holds blocks, so the block union completes this header.
#include "docx_layout/input/layout_block.hpp"
