#pragma once
// The JSON form of table, row and cell formatting and the small records they
// share: measurements, cell margins, the look, conditional-format flags and
// a floating table's position.

#include "docx_parse/model/table_formatting.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<TableMeasurement, 3> TABLE_MEASUREMENT;
extern const platform::json::RecordCodec<CellMargins, 6> CELL_MARGINS;
extern const platform::json::RecordCodec<TableLook, 8> TABLE_LOOK;
extern const platform::json::RecordCodec<ConditionalFormatStyle, 13> CONDITIONAL_FORMAT_STYLE;
extern const platform::json::RecordCodec<FloatingTableProperties, 10> FLOATING_TABLE_PROPERTIES;
extern const platform::json::RecordCodec<TableFormatting, 17> TABLE_FORMATTING;
extern const platform::json::RecordCodec<TableRowFormatting, 13> TABLE_ROW_FORMATTING;
extern const platform::json::RecordCodec<TableCellFormatting, 14> TABLE_CELL_FORMATTING;

}  // namespace docx_parse
