/*
 * Reads a table's measure: rows of cells, each cell's block measures through MEASURE_IN, plus
 * column widths and totals. Every member is defaulted, so a missing number reads as 0 and a
 * missing list as empty.
 */
#include "docx_layout/wire/table_extent_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Defaulted out of line because MeasureIn is incomplete where the struct is declared.
bool TableCellExtentIn::operator==(const TableCellExtentIn&) const = default;

constinit const json::RecordCodec<TableCellExtentIn, 3> TABLE_CELL_EXTENT_IN =
    json::record<TableCellExtentIn>(
        "TableCellExtentIn",
        json::field<&TableCellExtentIn::blocks>("blocks", MEASURE_IN).defaulted(),
        json::field<&TableCellExtentIn::width>("width", json::F64).defaulted(),
        json::field<&TableCellExtentIn::height>("height", json::F64).defaulted());

constinit const json::RecordCodec<TableRowExtentIn, 2> TABLE_ROW_EXTENT_IN =
    json::record<TableRowExtentIn>(
        "TableRowExtentIn",
        json::field<&TableRowExtentIn::cells>("cells", TABLE_CELL_EXTENT_IN).defaulted(),
        json::field<&TableRowExtentIn::height>("height", json::F64).defaulted());

// columnWidths is read with F64 into a vector, so each width must be a number.
constinit const json::RecordCodec<TableExtentIn, 4> TABLE_EXTENT_IN = json::record<TableExtentIn>(
    "TableExtentIn", json::field<&TableExtentIn::rows>("rows", TABLE_ROW_EXTENT_IN).defaulted(),
    json::field<&TableExtentIn::column_widths>("columnWidths", json::F64).defaulted(),
    json::field<&TableExtentIn::total_width>("totalWidth", json::F64).defaulted(),
    json::field<&TableExtentIn::total_height>("totalHeight", json::F64).defaulted());

}  // namespace docx_layout
