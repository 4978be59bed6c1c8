/*
 * Decides whether a chain of keep-with-next paragraphs must move on before it is placed.
 * required_height adds up each paragraph member's height and spacing, plus the smallest first
 * piece of the block that follows the chain. The per-kind helpers derive that piece from paragraph
 * lines, from table rows, or from the whole height of an image or text box. look_ahead compares
 * the total with the height of an empty column and with the room left above the next band or the
 * column foot. It then passes a band, moves to the next balanced column, or breaks the page.
 */
#include "docx_layout/pagination/keep_together.hpp"

#include <algorithm>
#include <span>
#include <variant>

#include "docx_layout/pagination/block_facts.hpp"
#include "docx_layout/pagination/table_row_break.hpp"

namespace docx_layout::keep_together {

namespace {

// The count is clamped to the lines there are, so asking for two lines of a one-line paragraph
// takes just that line.
double first_lines(const std::vector<TypesetRow>& lines, std::size_t count) {
    return lines_height(std::span(lines).first(std::min(count, lines.size())));
}

// The shortest start of the paragraph that may stand alone at a column foot. With widow control a
// paragraph of two or three lines cannot split without leaving a single line on one side, so it
// counts whole. For example, three lines of 12 give 36, while five lines give the first two, 24.
double paragraph_first_piece(const LayoutBlock& block, const ParagraphExtent& measure) {
    const auto& lines = measure.lines;
    if (lines.empty()) return 0;
    const auto* paragraph = std::get_if<ParagraphBlock>(&block.kind);
    // A paragraph measure on a block that is not a paragraph counts only its first line.
    if (!paragraph) return lines.front().line_height;
    if (keeps_lines(*paragraph)) return lines_height(lines);
    if (lines.size() == 1) return line_height(lines.front());
    const bool widow = widow_control_on(*paragraph);
    if (lines.size() < 4 && widow) return lines_height(lines);
    return first_lines(lines, widow ? 2 : 1);
}

// Header rows repeat with the table, so they count in full, plus the first part of the first body
// row that can stand alone.
double table_first_piece(const LayoutBlock& block, const TableExtent& measure) {
    const auto* table = std::get_if<TableBlock>(&block.kind);
    if (!table) return 0;
    const std::size_t headers = std::min(header_row_count(*table), measure.rows.size());
    double height = 0;
    for (std::size_t k = 0; k < headers; ++k) height += measure.rows[k].height;
    // A table of header rows only, or one with no rows, has no body row to add; an empty table
    // gives 0.
    if (headers >= measure.rows.size()) return height;
    const double row = measure.rows[headers].height;
    // A row that may not split must move with the headers as a whole.
    if (headers < table->rows.size() && table->rows[headers].cant_split.value_or(false))
        return height + row;
    // The first positive break offset in the first body row is the earliest point where it can
    // split. For example, headers of 20 and offsets {0, 15, 30} give 35.
    const RowBreaks breaks = table_row_break::row_break_offsets(*table, measure);
    for (const double offset : breaks.offsets[headers])
        if (offset > 0) return height + offset;
    // With no usable break offset the whole row counts.
    return height + row;
}

// Images and text boxes do not split, so their whole height counts; measure kinds not named here
// add nothing.
double next_first_piece(const MeasuredBlock& next) {
    return std::visit(
        [&]<class M>(const M& m) -> double {
            if constexpr (std::is_same_v<M, ParagraphExtent>)
                return paragraph_first_piece(next.block, m);
            else if constexpr (std::is_same_v<M, ImageExtent> || std::is_same_v<M, TextBoxExtent>)
                return m.height;
            else if constexpr (std::is_same_v<M, TableExtent>)
                return table_first_piece(next.block, m);
            else
                return 0;
        },
        next.measure.kind);
}

}  // namespace

// Only paragraph members add height, and the next block counts only when the chain is followed by
// content that exists. For example, two members of 30 with 6 before and 4 after each, then a
// widow-controlled five-line paragraph of 12-high lines, need 2 × 40 + 24 = 104.
double required_height(const std::vector<MeasuredBlock>& blocks, const KeepChain& chain) {
    double required = 0;
    if (chain.followed_by_content && chain.next_index < blocks.size())
        required += next_first_piece(blocks[chain.next_index]);
    for (const std::size_t index : chain.members) {
        const MeasuredBlock& member = blocks[index];
        const auto* paragraph = std::get_if<ParagraphBlock>(&member.block.kind);
        const auto* measure = std::get_if<ParagraphExtent>(&member.measure.kind);
        if (!paragraph || !measure) continue;
        required +=
            is_empty_paragraph(*paragraph) ? lines_height(measure->lines) : measure->total_height;
        required += flow_space_before(*paragraph) + spacing_after(*paragraph);
    }
    return required;
}

void look_ahead(const std::vector<MeasuredBlock>& blocks, const KeepChain& chain,
                Paginator& paginator) {
    const double required = required_height(blocks, chain);
    for (;;) {
        ColumnRegion& region = paginator.current_region();
        const Page& page = paginator.opened_pages[region.page_index];
        // A page with nothing on it would gain nothing from moving on, so the chain stays.
        if (page.fragments.empty()) return;
        const FlowRoom room = paginator.room(region);
        // Moves on only when the chain fits an empty column but not the room left. For example, in
        // a 700-high column with 80 left, 104 moves on, while 800 stays put and will split.
        if (!(required <= region.bottom_y - region.top_y &&
              required > room.bottom - region.cursor_y))
            return;
        // Below a band the chain may still fit this column.
        if (paginator.pass_band(region)) continue;
        // Balanced columns hold the section: the chain goes on in the next
        // one, and in the last it stays, where a new page would leave the
        // rest of this one empty.
        if (region.balanced) {
            if (static_cast<double>(region.column_index) < paginator.column_count - 1) {
                // Space before is dropped at the top of the column the chain moves into.
                paginator.suppressed_space_before = INFINITE_SUPPRESSION;
                paginator.next_column(region);
            }
            return;
        }
        // The chain is moved to a new page, where its first block's space before is suppressed.
        paginator.page_break();
        paginator.suppressed_space_before = INFINITE_SUPPRESSION;
        return;
    }
}

}  // namespace docx_layout::keep_together
