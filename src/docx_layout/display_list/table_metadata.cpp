/*
 * Builds the JSON codecs for the table cell and the table record a primitive points to. In both,
 * the required numeric fields come first and every optional field comes after them.
 */
#include "docx_layout/display_list/table_metadata.hpp"

namespace docx_layout {

namespace json = platform::json;
using Cell = TableCellRef;
using Table = TableMetadata;

// row, col, rowSpan and colSpan must be present. headerIds falls back to an empty list and is left
// out when empty. The continuation, header, wrap and four border-ownership flags stay unset unless
// they are given.
constinit const json::RecordCodec<Cell, 14> TABLE_CELL_REF = json::record<Cell>(
    "TableCellRef", json::field<&Cell::row>("row", json::U64),
    json::field<&Cell::col>("col", json::U64), json::field<&Cell::row_span>("rowSpan", json::U64),
    json::field<&Cell::col_span>("colSpan", json::U64),
    json::field<&Cell::continuation>("continuation", json::BOOL).left_off(),
    json::field<&Cell::cell_id>("cellId", json::STR).left_off(),
    json::field<&Cell::is_header>("isHeader", json::BOOL).left_off(),
    json::field<&Cell::repeated_header>("repeatedHeader", json::BOOL).left_off(),
    json::field<&Cell::no_wrap>("noWrap", json::BOOL).left_off(),
    json::field<&Cell::header_ids>("headerIds", json::STR).defaulted().omit_empty(),
    json::field<&Cell::owns_top_border>("ownsTopBorder", json::BOOL).left_off(),
    json::field<&Cell::owns_right_border>("ownsRightBorder", json::BOOL).left_off(),
    json::field<&Cell::owns_bottom_border>("ownsBottomBorder", json::BOOL).left_off(),
    json::field<&Cell::owns_left_border>("ownsLeftBorder", json::BOOL).left_off());

// tableId and the four row and column numbers are required. The header row count, caption,
// description and parent table id may each be left off.
constinit const json::RecordCodec<Table, 9> TABLE_METADATA = json::record<Table>(
    "TableMetadata", json::field<&Table::table_id>("tableId", json::STR),
    json::field<&Table::row_start>("rowStart", json::U64),
    json::field<&Table::row_end>("rowEnd", json::U64),
    json::field<&Table::row_count>("rowCount", json::U64),
    json::field<&Table::column_count>("columnCount", json::U64),
    json::field<&Table::header_row_count>("headerRowCount", json::U64).left_off(),
    json::field<&Table::caption>("caption", json::STR).left_off(),
    json::field<&Table::description>("description", json::STR).left_off(),
    json::field<&Table::parent_table_id>("parentTableId", json::STR).left_off());

}  // namespace docx_layout
