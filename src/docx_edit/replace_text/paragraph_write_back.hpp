#pragma once
// The edited paragraph carried back into the model: its content and the
// rename map entry a save would otherwise use to put the package's repeated
// ID back. The sections' copies follow through the body's paragraph index.

#include <cstdint>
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

// Drops every entry whose fresh ID is the paragraph's ID, so a save writes
// the ID the paragraph shows. A fresh ID is given once, outside every ID
// the package uses, and edits never move a paragraph, so the only such
// entry is the one of the paragraph's ordinal (as the map counts them).
void forget_para_id_rename(docx_parse::ParaIdRenameMap& renames, std::uint64_t ordinal,
                           std::string_view para_id);

}  // namespace docx_edit
