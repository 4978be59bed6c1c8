#pragma once
// The JSON form of a comment (14 fields): its paragraphs, its threading and
// resolution facts, and its body as blocks. A missing status reads as the
// empty text, a missing palette index as 0 and missing blocks as none,
// whatever the document reader would have given.

#include "docx_parse/model/comment.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<Comment, 16> COMMENT;

}  // namespace docx_parse
