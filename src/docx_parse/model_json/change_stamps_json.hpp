#pragma once
// The JSON form of the small records many others hold: a tracked change's
// stamp, a table row's or cell's structural change, and an attribute kept
// by name and value, the attributes kept for a property element, and a
// wrapper kept around a stretch of a list.

#include <string>
#include <vector>

#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/model/tracked_change.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<TrackedChangeInfo, 3> TRACKED_CHANGE_INFO;
extern const platform::json::RecordCodec<TableStructuralChangeInfo, 4> TABLE_STRUCTURAL_CHANGE_INFO;
extern const platform::json::RecordCodec<RawAttribute, 2> RAW_ATTRIBUTE;
extern const platform::json::RecordCodec<WrapperSpan, 7> WRAPPER_SPAN;
extern const platform::json::RecordCodec<KeptAttributes, 2> KEPT_ATTRIBUTES;

}  // namespace docx_parse
