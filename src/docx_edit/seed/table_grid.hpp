#pragma once
// The grid of a table as the seeding needs it: which cells continue a
// vertical merge and how many rows each merge covers, which cells of each
// row are kept (get a record and a sub-story), the grid column count for row
// seeding, and the layout the export reads.
//
// `MergeSpanMap` is also known as `CellMergeMap`.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "docx_edit/seed/seed_context.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_edit::seed {

struct CellMerge {
    std::uint64_t row_span = 1;
    bool continued = false;  // continues a merge an earlier row opened
    friend bool operator==(const CellMerge&, const CellMerge&) = default;
};
// (row index, grid column without "gridBefore") to the cell's merge.
using MergeSpanMap = std::map<std::pair<std::uint64_t, std::uint64_t>, CellMerge>;

// Kept cell indices per row, ascending.
using KeptCells = std::vector<std::vector<std::uint32_t>>;

// What the grid arithmetic reads of one cell, from either form of the
// table: a number that is missing, not a number or not finite is absent.
struct GridCell {
    std::optional<double> span;  // "gridSpan"
    std::optional<std::string_view> v_merge;
    bool has_content = false;  // shows something
};
struct GridRow {
    std::optional<double> before;  // "gridBefore"
    std::optional<double> after;   // "gridAfter"
    std::vector<GridCell> cells;
};
struct TableGrid {
    std::size_t width_count = 0;  // entries of "columnWidths"
    std::vector<GridRow> rows;
};

// The grid of a table's JSON form, or of its record (whose texts it views),
// or of one row's JSON form.
TableGrid table_grid(const JsonValue& table);
GridRow table_grid_row(const JsonValue& row);
TableGrid table_grid(const docx_parse::Table& table);

// The span a cell takes in the merge map: its "gridSpan" (0 allowed), 1
// without one.
std::uint64_t merge_span(const GridCell& cell);

MergeSpanMap resolve_cell_merges(const TableGrid& grid);
KeptCells kept_cells(const TableGrid& grid);
// The larger of the column widths' count and the widest row.
std::uint64_t row_grid_columns(const TableGrid& grid);
TableLayout table_layout(const TableGrid& grid, std::string_view story,
                         std::uint64_t table_number, const KeptCells& kept);

// The same over a table's JSON form.
std::uint64_t merge_span(const JsonValue& cell);
MergeSpanMap resolve_cell_merges(const JsonValue& table);
KeptCells kept_cells(const JsonValue& table);
std::uint64_t row_grid_columns(const JsonValue& table);
TableLayout table_layout(const JsonValue& table, std::string_view story, std::uint64_t table_number,
                         const KeptCells& kept);

// "{story}:t{n}:r{row}c{cell}".
std::string cell_story_name(std::string_view story, std::uint64_t table_number, std::uint64_t row,
                            std::uint64_t cell);

}  // namespace docx_edit::seed
