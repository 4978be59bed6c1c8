#pragma once
// A table's measure as the build input carries it back to drawing: the
// column widths and, row by row and cell by cell, the measures of each
// cell's blocks, a nested table's being a table measure again. The lists
// follow the table block's by position; nothing here compares them. Every
// member may be missing and takes 0 or no items; null is refused. A cell's
// spans are written with its measure but drawing takes them from the block,
// so they are not read back.

#include <vector>

#include "platform/json/record.hpp"

namespace docx_layout {

struct MeasureIn;

struct TableCellExtentIn {
    std::vector<MeasureIn> blocks;  // one per block of the cell
    double width = 0;
    double height = 0;
    bool operator==(const TableCellExtentIn&) const;
};

struct TableRowExtentIn {
    std::vector<TableCellExtentIn> cells;
    double height = 0;
    bool operator==(const TableRowExtentIn&) const = default;
};

struct TableExtentIn {
    std::vector<TableRowExtentIn> rows;
    std::vector<double> column_widths;
    double total_width = 0;
    double total_height = 0;
    bool operator==(const TableExtentIn&) const = default;
};

extern const platform::json::RecordCodec<TableCellExtentIn, 3> TABLE_CELL_EXTENT_IN;
extern const platform::json::RecordCodec<TableRowExtentIn, 2> TABLE_ROW_EXTENT_IN;
extern const platform::json::RecordCodec<TableExtentIn, 4> TABLE_EXTENT_IN;

}  // namespace docx_layout

// A cell holds measures, so the measure union completes this header.
#include "docx_layout/wire/block_in.hpp"
