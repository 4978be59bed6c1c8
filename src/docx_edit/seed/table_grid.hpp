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

// The span a cell takes in the merge map: its "gridSpan" (0 allowed), 1
// without one.
std::uint64_t merge_span(const JsonValue& cell);

MergeSpanMap resolve_cell_merges(const JsonValue& table);
KeptCells kept_cells(const JsonValue& table);
// The larger of the column widths' count and the widest row.
std::uint64_t row_grid_columns(const JsonValue& table);
TableLayout table_layout(const JsonValue& table, std::string_view story, std::uint64_t table_number,
                         const KeptCells& kept);

// "{story}:t{n}:r{row}c{cell}".
std::string cell_story_name(std::string_view story, std::uint64_t table_number, std::uint64_t row,
                            std::uint64_t cell);

}  // namespace docx_edit::seed
