/*
 * Sets up and edits a scratch editing document that holds a single paragraph as the story named by
 * ONE_PARAGRAPH_STORY. build_one_paragraph_story fills the story with the old text and a trailing
 * paragraph-mark embed that carries the ID, style and alignment. edit_story then replaces a prefix
 * of that text: the old units are removed, or kept but marked deleted when tracking, and the new
 * text goes in. It returns the new text's address range and any revision ID. The build must come
 * first, since edit_story fails when the story is absent. Each function opens its own transaction.
 */
#include "docx_edit/replace_text/one_paragraph_story.hpp"

#include <limits>
#include <optional>

#include "docx_edit/editing_doc/identity.hpp"
#include "docx_edit/ops/revision_ids.hpp"
#include "docx_edit/ops/text_chunks.hpp"
#include "docx_edit/ops/text_delete.hpp"

namespace docx_edit {

using platform::crdt::TextRef;
using platform::crdt::Value;

namespace {

constexpr std::string_view BODY = ONE_PARAGRAPH_STORY;
constexpr std::uint32_t MAX_OFFSET = std::numeric_limits<std::uint32_t>::max();

}  // namespace

std::expected<void, EngineError> build_one_paragraph_story(EditingDoc& doc,
                                                           std::string_view para_id,
                                                           const std::string& old_text,
                                                           const MarkProperties& mark) {
    auto txn = doc.transact(EditOrigin::Local);
    // A second build on the same document is refused rather than making a second paragraph.
    if (doc.stories().contains(BODY))
        return std::unexpected(EditingDocError(EditingDocError::StoryExists{std::string(BODY)}));
    const TextRef story = doc.stories().set_text(txn, BODY);
    // Attributes with neither revision mark, shared by the old text and the paragraph mark.
    const auto unmarked = revision_mark_attributes(std::nullopt, std::nullopt);
    if (!old_text.empty()) TDX_TRY_VOID(insert_text(txn, story, 0, old_text, unmarked));
    // The mark sits after the last text unit, so for old text "ab" it lands at offset 2 and the
    // story becomes 3 long, one more than the text's UTF-16 length.
    auto record = story.insert_embed(txn, story.len(), unmarked);
    // A failed embed reports the story's length as both the index and the bound.
    if (!record)
        return std::unexpected(EditOpError(EditOpError::IndexOutOfStory{story.len(), story.len()}));
    record->set(txn, "_kind", std::string(PILCROW_KIND));
    record->set(txn, "paraId", std::string(para_id));
    record->set(txn, "pStyle", mark.style);
    record->set(txn, "alignment", mark.alignment);
    return {};
}

std::expected<StoryEdit, EngineError> edit_story(EditingDoc& doc, const EditContext& context,
                                                 std::uint32_t old_len, std::string_view text) {
    auto txn = doc.transact(context.origin);
    auto found = doc.story_text(BODY);
    if (!found) return std::unexpected(EditOpError::from_editing_doc_error(found.error()));
    const TextRef story = *found;
    const std::uint32_t story_len = story.len();
    constexpr std::uint32_t start = 0;
    const std::uint64_t wide_end = std::uint64_t{start} + old_len;
    const std::uint32_t end =
        wide_end > MAX_OFFSET ? MAX_OFFSET : static_cast<std::uint32_t>(wide_end);
    // The range must end within the story, paragraph mark included.
    if (wide_end > MAX_OFFSET || end > story_len)
        return std::unexpected(EditOpError(EditOpError::IndexOutOfStory{end, story_len}));

    // Only a paragraph that was empty can need a fresh identity.
    if (!text.empty() && story_len == start + 1) doc.assign_synthetic_para_ids(txn, BODY);

    // The window reaches one unit past each side of the range where there is one, so revision IDs
    // and attributes can look at neighbours. Since start is 0, only the end side widens: old_len 2
    // reads chunks over 0 to 3, taking in the mark.
    const std::vector<TextChunk> chunks =
        chunks_in_window(story, start > 0 ? start - 1 : 0, end == MAX_OFFSET ? end : end + 1);
    std::optional<std::string> revision_id;
    // Only a tracked edit gets a revision ID, chosen from the chunks around the range for the
    // context's author.
    if (context.track_changes)
        revision_id = revision_id_for_edit(chunks, start, end, context.author, doc);

    std::optional<AttributeList> attributes;
    // The new text takes the attributes of the first text chunk overlapping the range. When
    // old_len is 0 the end is 0 and nothing overlaps, so the attributes at the start point are
    // used instead.
    for (const TextChunk& chunk : chunks) {
        if (chunk.is_text() && chunk.start < end && start < chunk.end()) {
            attributes = copy_chunk_attributes(chunk);
            break;
        }
    }
    if (!attributes) attributes = attributes_at_point(chunks, start);

    std::optional<Value> revision;
    if (revision_id) revision = revision_info(context, *revision_id);
    // An empty old range deletes nothing. Tracked, the old units stay in the story marked deleted
    // under the revision; untracked, they are removed.
    if (old_len != 0) {
        if (revision)
            TDX_TRY_VOID(
                mark_range_deleted(txn, story, context.author, *revision, start, end, chunks));
        else
            TDX_TRY_VOID(delete_range(txn, story, start, end, chunks));
    }
    // Inserting at offset 0 puts the new text before any old text still marked deleted.
    if (!text.empty())
        TDX_TRY_VOID(
            insert_text(txn, story, start, text, insertion_attributes(*attributes, revision)));

    StoryEdit edit;
    // The range covers the inserted text only, from 0 to its UTF-16 length; for "héllo" that is 0
    // to 5.
    edit.range = TDX_TRY(address_range(BODY, story, txn, start, start + utf16_len(text)));
    if (revision_id) edit.revision_ids.push_back(*revision_id);
    // Every early return above leaves before this commit.
    txn.commit();
    return edit;
}

}  // namespace docx_edit
