#pragma once
// The JSON form of numbering definitions: list levels with their legacy
// settings, abstract numberings, numbering instances with level overrides,
// and the whole definitions; and the list marker cached on a paragraph.

#include "docx_parse/model/list_rendering.hpp"
#include "docx_parse/model/numbering.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<LegacyLevel, 3> LEGACY_LEVEL;
extern const platform::json::RecordCodec<ListLevel, 11> LIST_LEVEL;
extern const platform::json::RecordCodec<AbstractNumbering, 6> ABSTRACT_NUMBERING;
extern const platform::json::RecordCodec<LevelOverride, 3> LEVEL_OVERRIDE;
extern const platform::json::RecordCodec<NumberingInstance, 3> NUMBERING_INSTANCE;
extern const platform::json::RecordCodec<NumberingDefinitions, 2> NUMBERING_DEFINITIONS;
extern const platform::json::RecordCodec<ListRendering, 18> LIST_RENDERING;

}  // namespace docx_parse
