/*
 * Renders a table as a pipe table only when the grid is a plain rectangle of single paragraphs,
 * and as HTML otherwise. Both paths put an anchor marker before each cell block and check the
 * renderer's limit before each row and cell, so a table can stop early once the running estimate
 * passes the byte limit. HTML cells recurse through render_html_blocks, which also handles nested
 * tables, content controls and blocks carried by field results, reporting each loss through
 * note_lossy.
 */
#include "docx_edit/markdown/table_renderer.hpp"

#include <fmt/format.h>

#include <variant>

#include "docx_edit/markdown/escaping.hpp"
#include "docx_edit/markdown/inline_renderer.hpp"

namespace docx_edit::markdown {
namespace {

// A table with no rows goes to HTML. Skipped grid columns, spans, merges, a differing cell count,
// a cell of two or more blocks, a non-paragraph block or a paragraph with block field results each
// rule out a pipe table; an empty cell is allowed.
bool fits_pipe_table(const TableData& table) {
    if (table.rows.empty()) return false;
    const std::size_t columns = table.rows.front().cells.size();
    for (const TableRow& row : table.rows) {
        if (row.grid_before != 0 || row.grid_after != 0 || row.cells.size() != columns)
            return false;
        for (const TableCell& cell : row.cells) {
            if (cell.grid_span != 1 || cell.row_span != 1 ||
                cell.vertical_merge != VerticalMerge::None || cell.blocks.size() > 1)
                return false;
            for (const Block& block : cell.blocks) {
                const auto* paragraph = std::get_if<ParagraphBlock>(&block.kind);
                if (paragraph == nullptr ||
                    !field_result_blocks(paragraph->paragraph.inlines).empty())
                    return false;
            }
        }
    }
    return true;
}

// A "|" not already escaped (preceded by an even number of backslashes)
// would end the cell.
std::string escape_cell_bars(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    std::size_t backslashes = 0;
    for (const char c : text) {
        // Example: in a\|b the bar follows one backslash and stays as is; in a\\|b it follows two,
        // so a backslash is added, giving a\\\|b.
        if (c == '|' && backslashes % 2 == 0) out.push_back('\\');
        out.push_back(c);
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return out;
}

std::string pipe_cell(MarkdownRenderer& renderer, const TableCell& cell) {
    std::string text;
    for (const Block& block : cell.blocks) {
        text += anchor_marker(renderer, block);
        if (const auto* paragraph = std::get_if<ParagraphBlock>(&block.kind)) {
            const std::string inlines = render_inlines(renderer, paragraph->paragraph.inlines);
            // A pipe cell must stay on one line: hard breaks become <br> and remaining line feeds
            // become spaces; bars are escaped afterwards, over markers and text alike.
            text += replace_all(replace_all(inlines, HARD_BREAK, "<br>"), "\n", " ");
        }
    }
    return escape_cell_bars(text);
}

// Wraps each block in a reference so cell blocks and field-result blocks both go through
// render_html_blocks.
std::vector<std::reference_wrapper<const Block>> references(const std::vector<Block>& blocks) {
    return {blocks.begin(), blocks.end()};
}

std::string html_block(MarkdownRenderer& renderer, const Block& block) {
    return std::visit(
        [&](const auto& kind) -> std::string {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, ParagraphBlock>) {
                return fmt::format("<p>{}</p>",
                                   render_html_inlines(renderer, kind.paragraph.inlines));
            } else if constexpr (std::is_same_v<K, HeadingBlock>) {
                // Levels clamp into h1 to h6: outline level 0 gives h1, 2 gives h3, and 5 or more
                // gives h6.
                const std::size_t level = std::min<std::size_t>(kind.heading.outline_level, 5) + 1;
                return fmt::format("<h{0}>{1}</h{0}>", level,
                                   render_html_inlines(renderer, kind.paragraph.inlines));
            } else if constexpr (std::is_same_v<K, ListItemBlock>) {
                const ListInfo& list = kind.list;
                std::string marker;
                // A missing, empty or hidden marker is left out and the loss reported; otherwise
                // the escaped marker and a space lead the paragraph.
                if (!list.marker || list.marker->empty() || list.marker_hidden)
                    renderer.note_lossy(lossy::HTML_MARKER);
                else
                    marker = escape_html_text(*list.marker) + " ";
                return fmt::format("<p>{}{}</p>", marker,
                                   render_html_inlines(renderer, kind.paragraph.inlines));
            } else if constexpr (std::is_same_v<K, TableBlock>) {
                return render_html_table(renderer, kind.table);
            } else if constexpr (std::is_same_v<K, ContentControlBlock>) {
                return render_html_blocks(renderer, references(kind.blocks));
            } else if constexpr (std::is_same_v<K, SectionBreakBlock>) {
                return "<!-- docx-section-break -->";
            } else if constexpr (std::is_same_v<K, BreakBlock>) {
                return "<!-- docx-break -->";
            } else {
                // Any other block kind leaves only an HTML comment naming its element.
                return fmt::format("<!-- docx-unsupported: {} -->", escape_comment(kind.element));
            }
        },
        block.kind);
}

}  // namespace

std::string render_table(MarkdownRenderer& renderer, const TableData& table) {
    return fits_pipe_table(table) ? render_pipe_table(renderer, table)
                                  : render_html_table(renderer, table);
}

std::string render_pipe_table(MarkdownRenderer& renderer, const TableData& table) {
    std::string text;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Checking the limit before each row and cell cuts the table short once the estimate runs
        // over; the delimiter row still follows the first row.
        if (!renderer.within_limit()) break;
        text += '|';
        for (const TableCell& cell : table.rows[r].cells) {
            if (!renderer.within_limit()) break;
            text += fmt::format(" {} |", pipe_cell(renderer, cell));
        }
        text += '\n';
        if (r == 0) {
            text += '|';
            // The delimiter row takes its column count from the first row, which fits_pipe_table
            // has made equal for every row when reached through render_table.
            for (std::size_t c = 0; c < table.rows[0].cells.size(); ++c) text += " --- |";
            text += '\n';
        }
    }
    return text;
}

std::string render_html_table(MarkdownRenderer& renderer, const TableData& table) {
    std::string text = "<table>\n";
    for (const TableRow& row : table.rows) {
        if (!renderer.within_limit()) break;
        text += "<tr>";
        const std::string_view element = row.header ? "th" : "td";
        for (const TableCell& cell : row.cells) {
            // A cell with row_span 0 produces no element in its row.
            if (cell.row_span == 0) continue;
            if (!renderer.within_limit()) break;
            std::string spans;
            // Spans of 1 add no attribute; grid_span 3 and row_span 2 give colspan="3"
            // rowspan="2".
            if (cell.grid_span > 1) spans += fmt::format(" colspan=\"{}\"", cell.grid_span);
            if (cell.row_span > 1) spans += fmt::format(" rowspan=\"{}\"", cell.row_span);
            text += fmt::format("<{0}{1}>{2}</{0}>", element, spans,
                                render_html_blocks(renderer, references(cell.blocks)));
        }
        text += "</tr>\n";
    }
    text += "</table>\n";
    // Skipped grid columns are reported after the rows; one note covers the table, so the search
    // stops at the first such row.
    for (const TableRow& row : table.rows) {
        if (row.grid_before > 0 || row.grid_after > 0) {
            renderer.note_lossy(lossy::SKIPPED_GRID_COLUMNS);
            break;
        }
    }
    return text;
}

std::string render_html_blocks(MarkdownRenderer& renderer,
                               const std::vector<std::reference_wrapper<const Block>>& blocks) {
    std::string text;
    for (const Block& block : blocks) {
        if (!renderer.within_limit()) break;
        text += anchor_marker(renderer, block);
        text += html_block(renderer, block);
        // Block field results cannot sit inside their paragraph's HTML, so they follow it,
        // rendered by this same function, and the loss is noted.
        if (const auto* inlines = paragraph_inlines(block.kind)) {
            const auto results = field_result_blocks(*inlines);
            if (!results.empty()) {
                renderer.note_lossy(lossy::FIELD_RESULT_BLOCKS);
                text += render_html_blocks(renderer, results);
            }
        }
    }
    return text;
}

}  // namespace docx_edit::markdown
