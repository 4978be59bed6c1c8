#pragma once
// Where a table row may be cut: offsets from the row's top at which no line
// and no unbreakable object of any cell covering the row is cut through.
// The row's full height is always one of them.

#include <optional>
#include <vector>

#include "docx_layout/input/block_extent.hpp"
#include "docx_layout/input/table_block.hpp"

namespace docx_layout {

struct RowBreaks {
    std::vector<double> prefix;                // prefix[k] = top of measured row k
    std::vector<std::vector<double>> offsets;  // per measured row, ascending
    bool operator==(const RowBreaks&) const = default;
};

namespace table_row_break {

RowBreaks row_break_offsets(const TableBlock& table, const TableExtent& measure);

}  // namespace table_row_break

// Rows at the table's start marked as headers.
std::size_t header_row_count(const TableBlock& table);
// A row that never splits: cantSplit, or an exact height.
bool unsplittable_row(const TableBlock& table, std::size_t row);

}  // namespace docx_layout
