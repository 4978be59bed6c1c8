#include "docx_layout/pagination/column_balancing.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "docx_layout/pagination/block_facts.hpp"

namespace docx_layout::column_balancing {

namespace {

// The section's content height and the heights at which a column may end.
struct SectionHeights {
    double total = 0;
    std::vector<double> break_points;
    bool contributed = false;
};

void add_paragraph(const ParagraphBlock& paragraph, const ParagraphExtent& measure,
                   SectionHeights& heights) {
    const bool empty = is_empty_paragraph(paragraph);
    heights.total += flow_space_before(paragraph);
    const auto& lines = measure.lines;
    const std::size_t n = lines.size();
    const bool keep_lines = keeps_lines(paragraph);
    double covered = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const double h = line_height(lines[j]);
        heights.total += h;
        covered += h;
        if (j >= 1 && !keep_lines && j + 3 <= n) heights.break_points.push_back(heights.total);
    }
    if (!empty) heights.total += std::max(measure.total_height - covered, 0.0);
    if (paragraph.attrs) {
        heights.total += spacing_after(paragraph);
        if (!keeps_with_next(paragraph)) heights.break_points.push_back(heights.total);
    } else {
        heights.break_points.push_back(heights.total);
    }
    if (n > 0) heights.contributed = true;
}

// False when a block stops the balancing.
bool add_block(const MeasuredBlock& block, SectionHeights& heights) {
    const auto* paragraph = std::get_if<ParagraphBlock>(&block.block.kind);
    const auto* lines = std::get_if<ParagraphExtent>(&block.measure.kind);
    if (paragraph && lines) {
        add_paragraph(*paragraph, *lines, heights);
        return true;
    }
    if (std::holds_alternative<SectionBreakBlock>(block.block.kind)) return true;
    return std::visit(
        [&]<class M>(const M& m) {
            if constexpr (std::is_same_v<M, ImageExtent> || std::is_same_v<M, TextBoxExtent>) {
                heights.total += m.height;
                heights.break_points.push_back(heights.total);
                heights.contributed = true;
                return true;
            } else if constexpr (std::is_same_v<M, TableExtent>) {
                for (const auto& row : m.rows) {
                    heights.total += row.height;
                    heights.break_points.push_back(heights.total);
                }
                if (!m.rows.empty()) heights.contributed = true;
                return true;
            } else {
                return false;
            }
        },
        block.measure.kind);
}

}  // namespace

void balance_columns(const std::vector<MeasuredBlock>& blocks, std::size_t start, std::size_t end,
                     Paginator& paginator) {
    SectionHeights heights;
    for (std::size_t i = start; i < end && i < blocks.size(); ++i)
        if (!add_block(blocks[i], heights)) return;
    if (!heights.contributed || !(paginator.column_count > 1)) return;
    const double total = heights.total;
    if (!std::isfinite(total) || !(total > 0)) return;
    const ColumnRegion& region = paginator.current_region();
    const double available = region.bottom_y - region.cursor_y;
    if (!(available > 0) || total > available * paginator.column_count) return;
    const double target = std::ceil(total / paginator.column_count);
    // Without a place at or past the target where a column may end (a chain
    // that keeps with the next runs to the section's end), any cut would
    // split what must stay together: the columns then fill in turn.
    const auto balanced =
        std::ranges::find_if(heights.break_points, [&](double point) { return point >= target; });
    if (balanced == heights.break_points.end()) return;
    if (!(*balanced > 0) || *balanced >= available) return;
    paginator.set_region_bottom(region.cursor_y + *balanced);
}

}  // namespace docx_layout::column_balancing
