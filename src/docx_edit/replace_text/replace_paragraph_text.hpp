#pragma once
// Rewrites the whole text of one body paragraph, addressed by its paragraph
// ID, keeping its style and its run formatting. The paragraph is copied into
// a one-paragraph editing document, rewritten there in one transaction with
// the caller's origin, and read back into the model; nothing in the model
// changes before every check has passed.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_edit/errors/engine_error.hpp"
#include "docx_edit/ops/edit_context.hpp"
#include "docx_edit/ops/text_address.hpp"
#include "docx_edit/replace_text/body_paragraph_index.hpp"
#include "docx_parse/package/para_id_renames.hpp"
#include "docx_parse/package/parsed_document.hpp"
#include "platform/core/expected.hpp"

namespace docx_edit {

struct EditOutcome {
    // IDs allocated during the edit; a rewrite never creates a paragraph.
    std::vector<std::string> new_para_ids;
    // The one revision of a tracked rewrite, else empty.
    std::vector<std::string> revision_ids;
    // Start and end of the inserted text.
    std::optional<std::pair<TextAddress, TextAddress>> range;
};

// Only a paragraph that is empty or holds one run of text items alone can be
// rewritten. After the edit the paragraph holds one run with the new text
// (none for an empty text), the sections' copies of it follow, and its
// rename entry is dropped so a save writes the ID it now shows.
//
// `index` is the body's paragraph index kept beside `document`: edit after
// edit, each finds its paragraph without walking the body. A failed edit
// leaves the model and the index as they were.
std::expected<EditOutcome, EngineError> replace_paragraph_text(docx_parse::ParsedDocument& document,
                                                               docx_parse::ParaIdRenameMap& renames,
                                                               BodyParagraphIndex& index,
                                                               const EditContext& context,
                                                               std::string_view para_id,
                                                               std::string_view text);

// The same with an index built for this one edit.
std::expected<EditOutcome, EngineError> replace_paragraph_text(docx_parse::ParsedDocument& document,
                                                               docx_parse::ParaIdRenameMap& renames,
                                                               const EditContext& context,
                                                               std::string_view para_id,
                                                               std::string_view text);

}  // namespace docx_edit
