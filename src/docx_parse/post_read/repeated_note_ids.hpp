#pragma once
// A note Id names one story in every later view of the document (export,
// editing, save). A part that repeats an Id would make two stories of one
// name and fail those views as a whole, so the first note with an Id wins
// and each later one is dropped with a warning.

#include <string>
#include <vector>

#include "docx_parse/model/note.hpp"

namespace docx_parse {

// `notes` is one regular note list (footnotes or endnotes) as the notes
// reader returned it. Warnings are appended in note order.
void drop_repeated_note_ids(std::vector<Note>& notes, std::vector<std::string>& warnings);

}  // namespace docx_parse
