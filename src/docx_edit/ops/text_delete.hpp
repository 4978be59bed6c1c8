#pragma once
// Removing a range of a story, outright or as a tracked deletion.

#include <cstdint>
#include <span>
#include <string_view>

#include "docx_edit/errors/edit_op_error.hpp"
#include "docx_edit/ops/text_chunks.hpp"
#include "platform/core/expected.hpp"
#include "platform/crdt/doc.hpp"

namespace docx_edit {

// Whether a paragraph-mark entry travels with the paragraph's identity: any
// key but `paraId` and `_kind` holding a plain value, not a nested text or
// map.
bool keep_plain_attribute(std::string_view key, const platform::crdt::Out& value);

// Untracked deletion of [start, end); `chunks` cover the range. The story's
// final mark always survives, and a paragraph merged by the deletion takes
// the identity and properties of the first paragraph whose mark went.
std::expected<void, EditOpError> delete_range(platform::crdt::Transaction& txn,
                                              const platform::crdt::TextRef& text,
                                              std::uint32_t start, std::uint32_t end,
                                              std::span<const TextChunk> chunks);

// Tracked deletion of [start, end): content is marked `del` with the
// revision, except the author's own tracked insertions, which go outright,
// and the story's final mark, which is never marked.
std::expected<void, EditOpError> mark_range_deleted(platform::crdt::Transaction& txn,
                                                    const platform::crdt::TextRef& text,
                                                    std::string_view author,
                                                    const platform::crdt::Value& revision,
                                                    std::uint32_t start, std::uint32_t end,
                                                    std::span<const TextChunk> chunks);

}  // namespace docx_edit
