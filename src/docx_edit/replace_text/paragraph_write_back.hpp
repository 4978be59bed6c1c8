#pragma once
// The edited paragraph carried back into the model: its content, the
// sections' copies of it, and the rename map entry a save would otherwise
// use to put the package's repeated ID back.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "docx_edit/replace_text/story_read_back.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/package/para_id_renames.hpp"
#include "docx_parse/package/parsed_document.hpp"

namespace docx_edit {

// What the paragraph's single run was formatted with before the edit.
struct KeptRunFormatting {
    std::optional<docx_parse::TextFormatting> formatting;
    std::optional<std::vector<docx_parse::RunPropertyChange>> propertyChanges;
};

// One run with the new text and the kept formatting; an empty text leaves
// the paragraph without runs. The paragraph's properties stay.
void set_paragraph_single_run(docx_parse::Paragraph& paragraph, std::string_view text,
                              const std::optional<KeptRunFormatting>& kept);

// A tracked rewrite: untracked text as runs, inserted and deleted text as
// tracked changes holding one run each, all with the kept formatting. Each
// tracked change is numbered from `first_revision_number` upwards.
void set_paragraph_tracked_content(docx_parse::Paragraph& paragraph,
                                   std::span<const ReadBackSegment> segments,
                                   const std::optional<KeptRunFormatting>& kept,
                                   double first_revision_number);

// One past the largest revision number the body's paragraphs use, so a
// tracked rewrite does not reuse the number of another change.
double next_revision_number(const std::vector<docx_parse::BlockContent>& blocks);

// Replaces the first paragraph with the same ID in each section's block list
// by a copy of the edited one.
void copy_into_section_blocks(docx_parse::DocumentBody& body,
                              const docx_parse::Paragraph& paragraph);

// Drops every entry whose fresh ID is the paragraph's ID, so a save writes
// the ID the paragraph shows.
void forget_para_id_rename(docx_parse::ParaIdRenameMap& renames, std::string_view para_id);

}  // namespace docx_edit
