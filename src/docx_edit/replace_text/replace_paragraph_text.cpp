#include "docx_edit/replace_text/replace_paragraph_text.hpp"

#include <cstdint>
#include <limits>
#include <variant>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/ops/inserted_text.hpp"
#include "docx_edit/ops/revision_ids.hpp"
#include "docx_edit/ops/text_chunks.hpp"
#include "docx_edit/ops/text_delete.hpp"
#include "docx_edit/replace_text/paragraph_lookup.hpp"
#include "docx_edit/replace_text/paragraph_write_back.hpp"
#include "docx_edit/replace_text/story_read_back.hpp"
#include "docx_parse/package_parts/template_variables.hpp"

namespace docx_edit {

using docx_parse::Paragraph;
using platform::crdt::TextRef;
using platform::crdt::Value;

namespace {

constexpr std::string_view BODY = "body";
constexpr std::uint32_t MAX_OFFSET = std::numeric_limits<std::uint32_t>::max();

struct MarkProperties {
    std::string style = "Normal";
    std::string alignment = "left";
};

MarkProperties mark_properties(const Paragraph& paragraph) {
    MarkProperties mark;
    if (!paragraph.formatting) return mark;
    if (paragraph.formatting->styleId) mark.style = *paragraph.formatting->styleId;
    if (paragraph.formatting->alignment) mark.alignment = *paragraph.formatting->alignment;
    return mark;
}

std::optional<KeptRunFormatting> kept_run_formatting(const Paragraph& paragraph) {
    if (paragraph.content.empty()) return std::nullopt;
    const auto& run = std::get<docx_parse::Run>(paragraph.content.front().value);
    return KeptRunFormatting{run.formatting, run.propertyChanges};
}

// The story "body": the old text without attributes, then one paragraph
// mark carrying the paragraph's ID, style and alignment.
platform::Expected<void, EngineError> build_one_paragraph_story(EditingDoc& doc,
                                                                std::string_view para_id,
                                                                const std::string& old_text,
                                                                const MarkProperties& mark) {
    auto txn = doc.transact(EditOrigin::Local);
    if (doc.stories().contains(BODY))
        return std::unexpected(EditingDocError(EditingDocError::StoryExists{std::string(BODY)}));
    const TextRef story = doc.stories().set_text(txn, BODY);
    const auto unmarked = revision_mark_attributes(std::nullopt, std::nullopt);
    if (!old_text.empty()) TDX_TRY_VOID(insert_text(txn, story, 0, old_text, unmarked));
    auto record = story.insert_embed(txn, story.len(), unmarked);
    if (!record)
        return std::unexpected(EditOpError(EditOpError::IndexOutOfStory{story.len(), story.len()}));
    record->set(txn, "_kind", std::string(PILCROW_KIND));
    record->set(txn, "paraId", std::string(para_id));
    record->set(txn, "pStyle", mark.style);
    record->set(txn, "alignment", mark.alignment);
    return {};
}

struct StoryEdit {
    std::vector<std::string> revision_ids;
    std::pair<TextAddress, TextAddress> range;
};

// Deletes [start, end) and inserts the new text at start, in one
// transaction with the caller's origin. A failure still commits what was
// done, in the editing document only.
platform::Expected<StoryEdit, EngineError> edit_story(EditingDoc& doc, const EditContext& context,
                                                      std::uint32_t old_len,
                                                      std::string_view text) {
    auto txn = doc.transact(context.origin);
    auto found = doc.story_text(BODY);
    if (!found) return std::unexpected(EditOpError::from_editing_doc_error(found.error()));
    const TextRef story = *found;
    const std::uint32_t story_len = story.len();
    constexpr std::uint32_t start = 0;
    const std::uint64_t wide_end = std::uint64_t{start} + old_len;
    const std::uint32_t end =
        wide_end > MAX_OFFSET ? MAX_OFFSET : static_cast<std::uint32_t>(wide_end);
    if (wide_end > MAX_OFFSET || end > story_len)
        return std::unexpected(EditOpError(EditOpError::IndexOutOfStory{end, story_len}));

    // Only a paragraph that was empty can need a fresh identity.
    if (!text.empty() && story_len == start + 1) doc.assign_synthetic_para_ids(txn, BODY);

    const std::vector<TextChunk> chunks =
        chunks_in_window(story, start > 0 ? start - 1 : 0, end == MAX_OFFSET ? end : end + 1);
    std::optional<std::string> revision_id;
    if (context.track_changes)
        revision_id = revision_id_for_edit(chunks, start, end, context.author, doc);

    std::optional<AttributeList> attributes;
    for (const TextChunk& chunk : chunks) {
        if (chunk.is_text() && chunk.start < end && start < chunk.end()) {
            attributes = copy_chunk_attributes(chunk);
            break;
        }
    }
    if (!attributes) attributes = attributes_at_point(chunks, start);

    std::optional<Value> revision;
    if (revision_id) revision = revision_info(context, *revision_id);
    if (old_len != 0) {
        if (revision)
            TDX_TRY_VOID(
                mark_range_deleted(txn, story, context.author, *revision, start, end, chunks));
        else
            TDX_TRY_VOID(delete_range(txn, story, start, end, chunks));
    }
    if (!text.empty())
        TDX_TRY_VOID(
            insert_text(txn, story, start, text, insertion_attributes(*attributes, revision)));

    StoryEdit edit;
    edit.range = TDX_TRY(address_range(BODY, story, txn, start, start + utf16_len(text)));
    if (revision_id) edit.revision_ids.push_back(*revision_id);
    txn.commit();
    return edit;
}

}  // namespace

platform::Expected<EditOutcome, EngineError> replace_paragraph_text(
    docx_parse::ParsedDocument& document, docx_parse::ParaIdRenameMap& renames,
    const EditContext& context, std::string_view para_id, std::string_view text) {
    std::vector<docx_parse::BlockContent>& blocks = document.document.content;
    TDX_TRY(find_unique_paragraph(blocks, para_id));
    Paragraph* paragraph = find_paragraph_mut(blocks, para_id);
    if (!paragraph) return std::unexpected(EngineError::ParagraphNotFound{std::string(para_id)});
    if (!is_plain_single_run(*paragraph))
        return std::unexpected(EngineError::NotPlainSingleRun{std::string(para_id)});

    const std::optional<KeptRunFormatting> kept = kept_run_formatting(*paragraph);
    const std::string old_text = docx_parse::paragraph_plain_text(paragraph->content);
    const std::uint32_t old_len = utf16_len(old_text);
    TDX_TRY_VOID(check_inserted_text(text));
    if (old_len == 0 && text.empty())
        return std::unexpected(EditOpError(EditOpError::EmptyRange{}));

    EditingDoc doc;
    TDX_TRY_VOID(build_one_paragraph_story(doc, para_id, old_text, mark_properties(*paragraph)));
    StoryEdit edit = TDX_TRY(edit_story(doc, context, old_len, text));

    const TextRef story = TDX_TRY(doc.story_text(BODY));
    const ReadBackParagraph read = read_first_paragraph(story);

    if (read.has_tracked_changes())
        set_paragraph_tracked_content(*paragraph, read.segments, kept,
                                      next_revision_number(blocks));
    else
        set_paragraph_single_run(*paragraph, read.text(), kept);
    copy_into_section_blocks(document.document, *paragraph);
    forget_para_id_rename(renames, para_id);

    EditOutcome outcome;
    outcome.revision_ids = std::move(edit.revision_ids);
    outcome.range = std::move(edit.range);
    return outcome;
}

}  // namespace docx_edit
