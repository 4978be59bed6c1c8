#pragma once
// The JSON form of tables, rows and cells (five fields each, their "type"
// texts data). Cells hold blocks, so tables nest through the block form.
// The markers a table keeps between its rows, and a row between its cells
// with its own attributes and property exceptions, and the wrappers kept
// around rows and cells, travel in the object form only.

#include "docx_parse/model/table.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<PlacedRawXml, 3> PLACED_RAW_XML;
extern const platform::json::RecordCodec<TableCell, 8> TABLE_CELL;
extern const platform::json::RecordCodec<TableRow, 10> TABLE_ROW;
extern const platform::json::RecordCodec<Table, 10> TABLE;
// The forms without the cells' "content": what a reader that takes the
// cells' blocks from the records themselves needs of the rest.
extern const platform::json::RecordCodec<TableCell, 8> TABLE_CELL_WITHOUT_CONTENT;
extern const platform::json::RecordCodec<TableRow, 10> TABLE_ROW_WITHOUT_CELL_CONTENT;
extern const platform::json::RecordCodec<Table, 10> TABLE_WITHOUT_CELL_CONTENT;

}  // namespace docx_parse
