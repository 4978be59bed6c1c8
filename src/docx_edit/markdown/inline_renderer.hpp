#pragma once
// The inlines of a block as Markdown, or as HTML inside an HTML table cell:
// each inline's text, then its marks, its link and its tracked changes
// around it. Texts and alternative texts are charged to the current block's
// estimate, and the loop stops at the first inline past the byte limit.

#include <string>
#include <vector>

#include "docx_edit/markdown/markdown_renderer.hpp"

namespace docx_edit::markdown {

std::string render_inlines(MarkdownRenderer& renderer, const std::vector<Inline>& inlines);
std::string render_html_inlines(MarkdownRenderer& renderer, const std::vector<Inline>& inlines);

// The attributes of a revision's ins or del element: data-move, then
// data-author and data-date when present.
std::string revision_attributes(const Revision& revision);

}  // namespace docx_edit::markdown
