#pragma once
// The JSON form of a section's page setup (33 fields, all optional) and the
// records it nests: header and footer references, columns, line and page
// numbering, page borders, background, note properties with their separator
// references, and the document grid.

#include "docx_parse/model/section.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<StoryReference, 3> STORY_REFERENCE;
extern const platform::json::RecordCodec<Column, 3> COLUMN;
extern const platform::json::RecordCodec<LineNumbering, 4> LINE_NUMBERING;
extern const platform::json::RecordCodec<PageNumberingProperties, 4> PAGE_NUMBERING_PROPERTIES;
extern const platform::json::RecordCodec<PageBorders, 7> PAGE_BORDERS;
extern const platform::json::RecordCodec<SectionBackground, 4> SECTION_BACKGROUND;
extern const platform::json::RecordCodec<NoteSeparatorReference, 2> NOTE_SEPARATOR_REFERENCE;
extern const platform::json::RecordCodec<NoteProperties, 6> NOTE_PROPERTIES;
extern const platform::json::RecordCodec<DocumentGrid, 4> DOCUMENT_GRID;
extern const platform::json::RecordCodec<SectionProperties, 37> SECTION_PROPERTIES;

}  // namespace docx_parse
