#pragma once
// The JSON form of whole stories: a footnote or endnote, a header or footer
// with its watermark, the body with its sections and comments, and a
// section with its own blocks (the body's range of blocks is the model's,
// not part of the form). Each story's "type" text is data.

#include "docx_parse/model/body.hpp"
#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/model/note.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<Note, 8> NOTE;
extern const platform::json::RecordCodec<HeaderFooter, 6> HEADER_FOOTER;
extern const platform::json::RecordCodec<Section, 3> SECTION;
extern const platform::json::RecordCodec<DocumentBody, 7> DOCUMENT_BODY;

}  // namespace docx_parse
