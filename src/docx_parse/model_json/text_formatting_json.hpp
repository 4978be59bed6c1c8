#pragma once
// The JSON form of run formatting: `TextFormatting` (33 fields and the kept children) with its
// underline, font slots and languages. Every field is optional; the array
// form holds all of them.

#include "docx_parse/model/text_formatting.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<UnderlineValue, 2> UNDERLINE_VALUE;
extern const platform::json::RecordCodec<FontFamily, 10> FONT_FAMILY;
extern const platform::json::RecordCodec<RunLanguage, 3> RUN_LANGUAGE;
extern const platform::json::RecordCodec<TextFormatting, 35> TEXT_FORMATTING;

}  // namespace docx_parse
