#pragma once
// Which body paragraphs an edit can rewrite.

#include "docx_parse/model/paragraph.hpp"

namespace docx_edit {

// Empty, or exactly one run holding text items only.
bool is_plain_single_run(const docx_parse::Paragraph& paragraph);

}  // namespace docx_edit
