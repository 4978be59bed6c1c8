#pragma once
// A story read back from its JSON form lacks what that form leaves out: the
// markup each drawing item was read from, and the block range of each body
// section. Both are carried over from the stored story by position, so a
// rebuilt story writes its drawings as they were read.

#include <vector>

#include "docx_parse/model/body.hpp"
#include "docx_parse/model/comment.hpp"
#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/model/note.hpp"

namespace docx_parse::save {

// A drawing item takes its stored item's markup only when its record reads
// back unchanged, and the items sharing one markup take it together or not
// at all: an item the rebuild changed (a text box paragraph given a new ID)
// is written from the model, never replayed over. When the two stories do
// not have the same items in the same places nothing is carried.
void carry_kept_state(const DocumentBody& stored, DocumentBody& back);
void carry_kept_state(const std::vector<Comment>& stored, std::vector<Comment>& back);
void carry_kept_state(const HeaderFooter& stored, HeaderFooter& back);
void carry_kept_state(const std::vector<Note>& stored, std::vector<Note>& back);

}  // namespace docx_parse::save
