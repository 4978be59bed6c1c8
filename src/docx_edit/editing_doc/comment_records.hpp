#pragma once
// Comment records of the comments root: anchored ranges kept as sticky
// positions of the story whose edit list writes them.

#include <string_view>

#include "docx_edit/errors/edit_op_error.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "platform/core/expected.hpp"
#include "platform/crdt/doc.hpp"

namespace docx_edit {

// Replaces the record under the ID, once every anchor is checked and made.
std::expected<void, EditOpError> put_comment(platform::crdt::Transaction& txn,
                                             const platform::crdt::MapRef& comments,
                                             std::string_view story,
                                             const platform::crdt::TextRef& text,
                                             const seed::story_write::PutComment& comment);

std::expected<void, EditOpError> remove_comment(platform::crdt::Transaction& txn,
                                                const platform::crdt::MapRef& comments,
                                                std::string_view id);

}  // namespace docx_edit
