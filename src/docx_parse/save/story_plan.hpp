#pragma once
// Before any part is written, the save decides which stories it writes
// from the model and drops the comment references that would repeat: a
// reference goes when its comment's range end, or an earlier reference to
// it, is already written. Range marks are never removed.

#include "docx_parse/save/save_input.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

// The body is always written from the model; a header or footer when its
// relationship names a part the save writes; a note unless it is kept as
// written. Cannot fail.
void plan_story_comment_marks(SaveInput& input, const RelationshipMap& relationships,
                              const serializer::PartStore& store);

}  // namespace docx_parse::save
