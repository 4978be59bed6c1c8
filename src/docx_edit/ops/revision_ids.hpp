#pragma once
// Revisions of tracked edits: an edit next to the same author's tracked
// change joins it instead of opening a new one, and every mark an edit sets
// carries one revision info value {id, author, date}.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/ops/edit_context.hpp"
#include "docx_edit/ops/text_chunks.hpp"
#include "platform/crdt/value.hpp"

namespace docx_edit {

// An adjacent mark of the author at start, then at end (insertions before
// deletions each time), else a fresh engine ID.
std::string revision_id_for_edit(std::span<const TextChunk> chunks, std::uint32_t start,
                                 std::uint32_t end, std::string_view author, EditingDoc& doc);

// The revision of the first mark under `key` (`ins` or `del`) by the author
// on a chunk that ends at the position, searched backwards, then on one
// that starts there, searched forwards.
std::optional<std::string> adjacent_revision_id(std::span<const TextChunk> chunks,
                                                std::uint32_t position, std::string_view key,
                                                std::string_view author);

// The mark's `id`, else its `revisionId`, as text, when the mark is a map
// by the author. A present `id` that has no text form ends the search.
std::optional<std::string> revision_id_of_mark(const platform::crdt::Value& mark,
                                               std::string_view author);

// {id, author, date}, all strings; built once per edit.
platform::crdt::Value revision_info(const EditContext& context, const std::string& revision_id);

std::string i64_to_decimal_string(std::int64_t value);

}  // namespace docx_edit
