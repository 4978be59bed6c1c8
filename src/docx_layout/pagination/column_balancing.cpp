#include "docx_layout/pagination/column_balancing.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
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

// Heights that differ by less than this are the same height: sums of
// fractional line heights taken in another order differ in their last bits.
constexpr double HEIGHT_TOLERANCE = 1e-6;

// Whether `count` columns of `height` each, filled in turn and each ended
// at the last break point it reaches, hold all `total` of the section.
// Columns that are taller hold at least as much.
bool columns_hold(const std::vector<double>& points, double total, double height, double count) {
    double start = 0;
    for (double column = 0; column < count; ++column) {
        const double reach = start + height + HEIGHT_TOLERANCE;
        if (total <= reach) return true;
        const auto past = std::ranges::upper_bound(points, reach);
        if (past == points.begin() || !(*std::prev(past) > start)) return false;
        start = *std::prev(past);
    }
    return false;
}

void add_paragraph(const ParagraphBlock& paragraph, const ParagraphExtent& measure,
                   SectionHeights& heights) {
    const bool empty = is_empty_paragraph(paragraph);
    heights.total += flow_space_before(paragraph);
    const auto& lines = measure.lines;
    const std::size_t n = lines.size();
    const bool keep_lines = keeps_lines(paragraph);
    // The lines a column break inside the paragraph leaves on each side, as
    // the flow places them: two under widow control, else one.
    const std::size_t side = widow_control_on(paragraph) ? 2 : 1;
    double covered = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const double h = line_height(lines[j]);
        heights.total += h;
        covered += h;
        if (!keep_lines && j + 1 >= side && j + 1 + side <= n)
            heights.break_points.push_back(heights.total);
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
    const ColumnRegion& region = paginator.current_region();
    // The first block stands as far below the cursor as the space after
    // the one before it asks, when that is more than its own space before.
    if (start < end && start < blocks.size()) {
        const auto* first = std::get_if<ParagraphBlock>(&blocks[start].block.kind);
        heights.total =
            std::max(region.pending_space_after - (first ? flow_space_before(*first) : 0.0), 0.0);
    }
    for (std::size_t i = start; i < end && i < blocks.size(); ++i)
        if (!add_block(blocks[i], heights)) return;
    if (!heights.contributed || !(paginator.column_count > 1)) return;
    const double total = heights.total;
    if (!std::isfinite(total) || !(total > 0)) return;
    const double available = region.bottom_y - region.cursor_y;
    if (!(available > 0) || total > available * paginator.column_count) return;
    // The share of one column, in the units the break points are summed
    // in: a column may end at a break point equal to it.
    const double target = total / paginator.column_count;
    const auto& points = heights.break_points;
    // Heights below zero would leave the break points out of order.
    if (!std::ranges::is_sorted(points)) return;
    auto first = std::ranges::lower_bound(points, target - HEIGHT_TOLERANCE);
    auto last = std::ranges::lower_bound(first, points.end(), available);
    // Without a place at or past the target where a column may end (a chain
    // that keeps with the next runs to the section's end), any cut would
    // split what must stay together: the columns then fill in turn. A
    // height at which the columns cannot hold the whole section would leave
    // its rest for the next page: the next place serves, or none.
    auto holds = [&](double height) {
        return columns_hold(points, total, height, paginator.column_count);
    };
    const auto balanced = std::ranges::partition_point(
        first, last, [&](double point) { return !(point > 0) || !holds(point); });
    if (balanced == last) return;
    // The bottom lies a hair past the balanced height, so that a column
    // whose content sums to it in another order still ends there.
    paginator.set_region_bottom(region.cursor_y + *balanced + HEIGHT_TOLERANCE);
}

}  // namespace docx_layout::column_balancing
