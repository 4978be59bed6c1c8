#pragma once
// The JSON form of tracked formatting changes: the run change tagged by the
// one word "runPropertyChange" with its stamp carrying an rsid, and the
// paragraph, table, row and cell changes, which keep their `type` text.

#include "docx_parse/model/tracked_change.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<PropertyChangeInfo, 4> PROPERTY_CHANGE_INFO;
extern const platform::json::RecordCodec<RunPropertyChange, 5> RUN_PROPERTY_CHANGE;
extern const platform::json::RecordCodec<ParagraphPropertyChange, 4> PARAGRAPH_PROPERTY_CHANGE;
extern const platform::json::RecordCodec<TablePropertyChange, 4> TABLE_PROPERTY_CHANGE;
extern const platform::json::RecordCodec<TableRowPropertyChange, 4> TABLE_ROW_PROPERTY_CHANGE;
extern const platform::json::RecordCodec<TableCellPropertyChange, 4> TABLE_CELL_PROPERTY_CHANGE;

}  // namespace docx_parse
