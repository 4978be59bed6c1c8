/*
 * Gives the paragraphs of stored stories caller-chosen paragraph IDs by passing each affected
 * story through its JSON codec and back. Assignments are grouped by the store's alias of their
 * part name and keyed by ordinal. Each story whose part has a group is converted to a value tree,
 * stamped by apply_source_para_ids, read back under the nesting ceiling, given the old story's
 * kept state and swapped in. The body, the comments, the headers and footers, and then the notes
 * are visited in turn, and the first failed read-back returns its error.
 */
#include "docx_parse/save/stored_story_rebuild.hpp"

#include <cstdint>
#include <map>
#include <string>

#include "docx_parse/model_json/comment_json.hpp"
#include "docx_parse/model_json/model_nesting.hpp"
#include "docx_parse/model_json/story_json.hpp"
#include "docx_parse/save/identity_stamping.hpp"
#include "docx_parse/save/kept_state_carry.hpp"
#include "docx_parse/save/source_para_ids.hpp"
#include "docx_parse/save/story_parts.hpp"
#include "platform/json/record.hpp"

namespace docx_parse::save {

namespace {

namespace json = platform::json;
using serializer::CheckResult;

// Comments and notes are stored as lists, so their codecs are list codecs over the element codecs.
constexpr auto COMMENT_LIST = json::list_of(COMMENT);
constexpr auto NOTE_LIST = json::list_of(NOTE);

// The story is written into the value tree, given its IDs there and read
// back in place of the stored one; a story that does not read back stays as
// it was and fails the save.
template <class T>
CheckResult rebuild_through_json(T& story, const json::Codec<T>& codec, const IdsByOrdinal& ids) {
    json::Value value = codec.to_value(story);
    apply_source_para_ids(value, ids);
    // Reading the stamped tree back through the codec checks that it is still a valid story; on
    // failure the stored story is left untouched.
    auto back = json::read_value(std::move(value), codec, JSON_NESTING_CEILING);
    if (!back) return std::unexpected(DocxReadError::canonical_encoding(back.error().message()));
    // Kept state is carried over from the old story while it still exists, before the move below
    // overwrites it.
    carry_kept_state(story, *back);
    story = std::move(*back);
    return {};
}

// The body is rebuilt without its comments, which only their own part's
// assignments change.
CheckResult rebuild_body(DocumentBody& body, const IdsByOrdinal& ids) {
    // The comments are moved out so that the body codec never sees them, and they are restored
    // whether or not the rebuild succeeds.
    auto comments = std::move(body.comments);
    body.comments.reset();
    auto rebuilt = rebuild_through_json(body, DOCUMENT_BODY, ids);
    body.comments = std::move(comments);
    return rebuilt;
}

}  // namespace

CheckResult rebuild_stored_stories(SaveInput& input,
                                   const std::vector<StoryParagraphIdAssignment>& assignments,
                                   const serializer::PartStore& store,
                                   const RelationshipMap& relationships) {
    if (assignments.empty()) return {};
    // A later assignment for the same part and ordinal overwrites an earlier one; different names
    // that the store aliases to one part fall into one group.
    std::map<std::string, IdsByOrdinal, std::less<>> groups;
    for (const StoryParagraphIdAssignment& assignment : assignments)
        groups[std::string(store.alias(assignment.part_name))].insert_or_assign(
            assignment.ordinal, assignment.paragraph_id);
    auto group = [&](std::string_view part) -> const IdsByOrdinal* {
        auto found = groups.find(store.alias(part));
        return found == groups.end() ? nullptr : &found->second;
    };

    if (const IdsByOrdinal* ids = group(store.main_part_name()))
        TDX_TRY_VOID(rebuild_body(input.document, *ids));
    if (const IdsByOrdinal* ids = group(COMMENTS_PART); ids && input.document.comments)
        TDX_TRY_VOID(rebuild_through_json(*input.document.comments, COMMENT_LIST, *ids));
    for (HeaderFooterStory story : header_footer_stories(input, relationships)) {
        auto part = resolve_part_target(store.main_part_name(), story.relationship->target);
        // A header or footer target that does not resolve to a part is skipped here rather than
        // failing the save.
        if (!part) continue;
        if (const IdsByOrdinal* ids = group(*part))
            TDX_TRY_VOID(rebuild_through_json(story.entry->story, HEADER_FOOTER, *ids));
    }
    // Notes first, then their separators.
    for (NotesStory notes : notes_stories(input))
        if (const IdsByOrdinal* ids = group(notes.part_name))
            for (std::vector<Note>* list : {notes.lists[1], notes.lists[0]})
                TDX_TRY_VOID(rebuild_through_json(*list, NOTE_LIST, *ids));
    return {};
}

}  // namespace docx_parse::save
