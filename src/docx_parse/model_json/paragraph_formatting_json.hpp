#pragma once
// The JSON form of paragraph formatting (38 fields) and the records it owns:
// tab stops, the frame, which spacings were given, and list membership.

#include "docx_parse/model/paragraph_formatting.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<TabStop, 4> TAB_STOP;
extern const platform::json::RecordCodec<SpacingExplicit, 2> SPACING_EXPLICIT;
extern const platform::json::RecordCodec<ParagraphFrame, 10> PARAGRAPH_FRAME;
extern const platform::json::RecordCodec<NumberingProperties, 2> NUMBERING_PROPERTIES;
extern const platform::json::RecordCodec<ParagraphFormatting, 40> PARAGRAPH_FORMATTING;

}  // namespace docx_parse
