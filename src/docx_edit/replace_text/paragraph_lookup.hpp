#pragma once
// Finding the body paragraph an edit addresses: body, table cells and block
// content controls, in document order; preserved markup is never entered.

#include <string_view>
#include <vector>

#include "docx_edit/errors/engine_error.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "platform/core/expected.hpp"

namespace docx_edit {

// The one paragraph whose `paraId` is the ID, byte for byte: none is
// ParagraphNotFound, two or more DuplicateParagraphId.
std::expected<const docx_parse::Paragraph*, EngineError> find_unique_paragraph(
    const std::vector<docx_parse::BlockContent>& blocks, std::string_view para_id);

// The first paragraph with the ID, taken for writing. Every table and block
// content control entered on the way, and the paragraph, are made the
// caller's own first, since the model shares blocks between copies.
docx_parse::Paragraph* find_paragraph_mut(std::vector<docx_parse::BlockContent>& blocks,
                                          std::string_view para_id);

// Empty, or exactly one run holding text items only.
bool is_plain_single_run(const docx_parse::Paragraph& paragraph);

}  // namespace docx_edit
