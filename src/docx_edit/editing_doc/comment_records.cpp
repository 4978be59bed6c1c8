/*
 * Writes and deletes comment records in the comments map, inside the caller's transaction.
 * put_comment checks every anchored range against the story's text and turns each one into a map
 * holding the story name and two encoded sticky positions. Only then does it write the record
 * under the comment's ID. remove_comment drops a record by its ID.
 */
#include "docx_edit/editing_doc/comment_records.hpp"

#include "platform/crdt/sticky.hpp"

namespace docx_edit {

namespace crdt = platform::crdt;

std::expected<void, EditOpError> put_comment(crdt::Transaction& txn, const crdt::MapRef& comments,
                                             std::string_view story, const crdt::TextRef& text,
                                             const seed::story_write::PutComment& comment) {
    if (comment.anchors.empty())
        return std::unexpected(
            EditOpError::InvalidComment{"at least one anchored range is required"});
    crdt::Array anchors;
    anchors.reserve(comment.anchors.size());
    const std::uint32_t length = text.len();
    // Ranges are offsets into the story's text. With a text length of 10, (3,3) fails as
    // InvalidRange and (4,12) fails as IndexOutOfStory{12, 10}. Every range is checked and
    // anchored before anything is written, so one failing range leaves the comments map untouched.
    for (const auto& [start, end] : comment.anchors) {
        if (end <= start) return std::unexpected(EditOpError::InvalidRange{start, end});
        if (end > length) return std::unexpected(EditOpError::IndexOutOfStory{end, length});
        // The start is tied to the character after it and the end to the character before it, so
        // the stored range keeps covering its own text as edits elsewhere shift the offsets.
        const auto first = crdt::sticky_index(text, start, crdt::Assoc::After);
        if (!first)
            return std::unexpected(EditOpError::InvalidComment{"start anchor could not be made"});
        const auto last = crdt::sticky_index(text, end, crdt::Assoc::Before);
        if (!last)
            return std::unexpected(EditOpError::InvalidComment{"end anchor could not be made"});
        anchors.emplace_back(crdt::ValueMap{{"story", crdt::Value(std::string(story))},
                                            {"start", crdt::Value(crdt::encode_sticky(*first))},
                                            {"end", crdt::Value(crdt::encode_sticky(*last))}});
    }
    // set_map puts a fresh map under the ID in place of any earlier record, so every put starts
    // with no parent and not done.
    const crdt::MapRef record = comments.set_map(txn, comment.id);
    record.set(txn, "author", crdt::Value(comment.author));
    record.set(txn, "date", crdt::Value(comment.date));
    record.set(txn, "parentId", crdt::Value(nullptr));
    record.set(txn, "done", crdt::Value(false));
    record.set(txn, "body", comment.body);
    record.set(txn, "anchors", crdt::Value(std::move(anchors)));
    return {};
}

std::expected<void, EditOpError> remove_comment(crdt::Transaction& txn,
                                                const crdt::MapRef& comments, std::string_view id) {
    // A missing ID is reported as CommentNotFound, not ignored.
    if (!comments.remove(txn, id))
        return std::unexpected(EditOpError::CommentNotFound{std::string(id)});
    return {};
}

}  // namespace docx_edit
