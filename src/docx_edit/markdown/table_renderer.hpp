#pragma once
// Tables for the Markdown renderer: a pipe table when every row has the
// first row's cells, each cell one column wide and one row high holding at
// most one plain paragraph; an HTML table otherwise, whose cells hold HTML
// renderings of their blocks.

#include <functional>
#include <string>
#include <vector>

#include "docx_edit/markdown/markdown_renderer.hpp"

namespace docx_edit::markdown {

std::string render_table(MarkdownRenderer& renderer, const TableData& table);
std::string render_pipe_table(MarkdownRenderer& renderer, const TableData& table);
std::string render_html_table(MarkdownRenderer& renderer, const TableData& table);
std::string render_html_blocks(MarkdownRenderer& renderer,
                               const std::vector<std::reference_wrapper<const Block>>& blocks);

}  // namespace docx_edit::markdown
