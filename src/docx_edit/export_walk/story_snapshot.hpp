#pragma once
// What the walk compares and reads of stories and comments: a story's
// content with its sub-stories as one JSON value (two stories that read the
// same part are exported once when theirs are equal), a comment's field
// from the editing document or the parsed document, and a comment's stored
// range resolved to story offsets.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/export_walk/story_name_list.hpp"
#include "platform/crdt/value.hpp"
#include "platform/json/value.hpp"

namespace docx_edit::walk {

// [[name after the story's name, [[content, attributes], ...]], ...]: the
// story first, then every name of `story_names` below it in byte order.
// Records lose their "paraId", field-result block lists their entries, and
// "story" and "blockId" texts the story's name, so that two stories holding
// the same content compare equal. None when a story is missing or their
// lengths sum past `budget`.
std::optional<platform::json::Value> story_snapshot(
    EditingDoc& doc, const StoryNameList& story_names, std::uint64_t budget,
    std::string_view story);

struct CommentFieldContext {
    const platform::crdt::ValueMap* record = nullptr;  // in the editing document's comments
    bool has_parsed_comment = false;
    const SourceSnapshot* snapshot = nullptr;
    std::string comment_id;
};

// Not authored: the parsed comment's value holds. Authored: the record's
// value under the key (none when it lacks it).
struct CommentField {
    bool authored = false;
    std::optional<platform::crdt::Value> value;
};

CommentField read_comment_field(const CommentFieldContext& context, std::string_view key);

struct StoredRange {
    std::string story;
    platform::crdt::Bytes start;
    platform::crdt::Bytes end;
};
struct ResolvedRange {
    std::string story;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    bool operator==(const ResolvedRange&) const = default;
};

// Both positions resolved against the document's current state; none when
// either no longer resolves.
std::optional<ResolvedRange> resolve_comment_range(const EditingDoc& doc, StoredRange range);

}  // namespace docx_edit::walk
