#pragma once
// Raw story edits: the seeded stories' write lists and record edits applied
// to the editing document, with the rules that protect paragraph identity
// and content controls. Runs of inserts in ascending order go in as one
// delta per run.

#include <span>
#include <string_view>

#include "docx_edit/errors/edit_op_error.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "platform/core/expected.hpp"
#include "platform/crdt/doc.hpp"

namespace docx_edit {

class EditingDoc;

using RawEdit = seed::StoryWrite;

// Applies one story's list inside an open write transaction. The texts,
// attributes, record kinds and fields of the edits are moved into the
// document.
std::expected<void, EditOpError> apply_raw_edits(EditingDoc& doc, platform::crdt::Transaction& txn,
                                                 std::string_view story, std::span<RawEdit> edits);
// The same, on the story's text as already found.
std::expected<void, EditOpError> apply_raw_edits(EditingDoc& doc, platform::crdt::Transaction& txn,
                                                 std::string_view story,
                                                 const platform::crdt::TextRef& text,
                                                 std::span<RawEdit> edits);

// Refuses a seeded write list whose records would put text into a content
// control's state; writes nothing.
std::expected<void, EditOpError> check_seeded_writes(std::span<const RawEdit> edits);

// Offset within the text and not inside a surrogate pair.
bool is_valid_insertion_point(const platform::crdt::TextRef& text, std::uint32_t offset);

}  // namespace docx_edit
