/*
 * Replaces the whole text of one body paragraph, found by its paraId, by running the edit through
 * a throwaway editing document and copying the result back. The index locates the paragraph, which
 * must be held only once and be plain. Its text becomes a one-paragraph story, edit_story replaces
 * all of it, and the story is read back. The paragraph's content is then rewritten as a single
 * run, or as runs and tracked changes. Last, the index brings the sections' copies and revision
 * numbers up to date, and the rename map loses the paragraph's entry.
 */
#include "docx_edit/replace_text/replace_paragraph_text.hpp"

#include <cstdint>
#include <variant>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/ops/inserted_text.hpp"
#include "docx_edit/ops/text_chunks.hpp"
#include "docx_edit/replace_text/one_paragraph_story.hpp"
#include "docx_edit/replace_text/paragraph_lookup.hpp"
#include "docx_edit/replace_text/paragraph_write_back.hpp"
#include "docx_edit/replace_text/story_read_back.hpp"
#include "docx_parse/package_parts/paragraph_text.hpp"

namespace docx_edit {

using docx_parse::Paragraph;
using platform::crdt::TextRef;

namespace {

MarkProperties mark_properties(const Paragraph& paragraph) {
    MarkProperties mark;
    if (!paragraph.formatting) return mark;
    if (paragraph.formatting->styleId) mark.style = *paragraph.formatting->styleId;
    if (paragraph.formatting->alignment) mark.alignment = *paragraph.formatting->alignment;
    return mark;
}

std::optional<KeptRunFormatting> kept_run_formatting(const Paragraph& paragraph) {
    if (paragraph.content.empty()) return std::nullopt;
    // Reached only for a paragraph that passed is_plain_single_run, so a non-empty content's first
    // item is a run.
    const auto& run = std::get<docx_parse::Run>(paragraph.content.front().value);
    return KeptRunFormatting{run.formatting, run.propertyChanges};
}

}  // namespace

std::expected<EditOutcome, EngineError> replace_paragraph_text(docx_parse::ParsedDocument& document,
                                                               docx_parse::ParaIdRenameMap& renames,
                                                               BodyParagraphIndex& index,
                                                               const EditContext& context,
                                                               std::string_view para_id,
                                                               std::string_view text) {
    docx_parse::DocumentBody& body = document.document;
    const BodyParagraphIndex::Found found = index.find_mut(body, para_id);
    // find_mut gives no paragraph both for a repeated ID and for an absent one; holders tells the
    // two apart, so the duplicate case is checked first.
    if (found.holders > 1)
        return std::unexpected(EngineError::DuplicateParagraphId{std::string(para_id)});
    if (!found.paragraph)
        return std::unexpected(EngineError::ParagraphNotFound{std::string(para_id)});
    Paragraph* paragraph = found.paragraph;
    if (!is_plain_single_run(*paragraph))
        return std::unexpected(EngineError::NotPlainSingleRun{std::string(para_id)});

    const std::optional<KeptRunFormatting> kept = kept_run_formatting(*paragraph);
    const std::string old_text = docx_parse::paragraph_plain_text(paragraph->content);
    // The length is in UTF-16 units, the story's offset unit, and covers all of the old text, so
    // the whole text is replaced.
    const std::uint32_t old_len = utf16_len(old_text);
    TDX_TRY_VOID(check_inserted_text(text));
    // Empty old text with empty new text leaves nothing to replace and is refused.
    if (old_len == 0 && text.empty())
        return std::unexpected(EditOpError(EditOpError::EmptyRange{}));

    // The story exists only for this edit, in a new editing document each call.
    EditingDoc doc;
    TDX_TRY_VOID(build_one_paragraph_story(doc, para_id, old_text, mark_properties(*paragraph)));
    StoryEdit edit = TDX_TRY(edit_story(doc, context, old_len, text));

    const TextRef story = TDX_TRY(doc.story_text(ONE_PARAGRAPH_STORY));
    const ReadBackParagraph read = read_first_paragraph(story);

    // Tracked changes are numbered above every revision number the body already uses, so they do
    // not reuse another change's number.
    if (read.has_tracked_changes())
        set_paragraph_tracked_content(*paragraph, read.segments, kept,
                                      index.next_revision_number(body));
    else
        set_paragraph_single_run(*paragraph, read.text(), kept);
    // Called after the rewrite, so the index copies the new content into the sections and counts
    // its revision numbers.
    index.paragraph_rewritten(body, *paragraph);
    // found.ordinal is the paragraph's place as the rename map counts it, so a save writes the ID
    // the paragraph shows.
    forget_para_id_rename(renames, found.ordinal, para_id);

    EditOutcome outcome;
    outcome.revision_ids = std::move(edit.revision_ids);
    outcome.range = std::move(edit.range);
    return outcome;
}

std::expected<EditOutcome, EngineError> replace_paragraph_text(docx_parse::ParsedDocument& document,
                                                               docx_parse::ParaIdRenameMap& renames,
                                                               const EditContext& context,
                                                               std::string_view para_id,
                                                               std::string_view text) {
    // Without a caller's index, one is made for this call alone and built by walking the body.
    BodyParagraphIndex index;
    return replace_paragraph_text(document, renames, index, context, para_id, text);
}

}  // namespace docx_edit
