/*
 * Finds, for each measured table row, the offsets from its top at which a page break may cut it.
 * row_break_offsets stacks each cell's content into spans with stack_cell. It moves those spans by
 * the cell's top border and vertical alignment, then gives each span to every row it reaches: the
 * span becomes a forbidden interval, and its bottom becomes a candidate cut. For each row,
 * merge_intervals merges the forbidden intervals, and a candidate is kept only if
 * strictly_inside_any finds it inside none of them; the result is a sorted list that ends in the
 * row's height. header_row_count and unsplittable_row only read row flags and share no state with
 * that path.
 */
#include "docx_layout/pagination/table_row_break.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <variant>

#include "docx_layout/input/layout_block.hpp"
#include "docx_layout/pagination/block_facts.hpp"

namespace docx_layout {

namespace {

// Upper bound on a cell's row span before it becomes an integer; the span is clamped again to the
// measured row count later.
constexpr double MAX_ROW_SPAN = 32768;

// A stretch of a cell's content that a cut must not pass through; its
// bottom is a place where one may end.
struct CellItem {
    double top = 0;
    double bottom = 0;
};

// Wrap kinds that make a positioned shape take room in the cell's stack; stack_cell skips a
// positioned shape with any other wrap, or with none.
bool wraps_in_line(std::string_view wrap) {
    return wrap == "tight" || wrap == "square" || wrap == "through" || wrap == "topAndBottom";
}

// Width of the cell edge chosen by the member pointer. It is 0 when the cell has no borders, the
// edge has no spec, or its style is none or nil. Otherwise it is the given width, or 1 when no
// width is set.
double border_width(const CellBorders* borders,
                    const std::optional<CellBorderSpec> CellBorders::* edge) {
    if (!borders) return 0;
    const auto& spec = borders->*edge;
    if (!spec) return 0;
    if (spec->style && (*spec->style == "none" || *spec->style == "nil")) return 0;
    return spec->width.value_or(1);
}

// Rows a cell covers, from 1 to MAX_ROW_SPAN. A missing span gives 1, as does a value below 1
// after truncation, or NaN, which fails the >= test. A span of 2.7 gives 2.
std::uint64_t cell_row_span(const TableCell& cell) {
    if (!cell.row_span) return 1;
    const double span = std::trunc(*cell.row_span);
    if (!(span >= 1)) return 1;
    return static_cast<std::uint64_t>(std::min(span, MAX_ROW_SPAN));
}

// Paragraph and table extents give their total height; any other kind with a height member gives
// that; a kind without one gives nothing, and stack_cell then skips the block.
std::optional<double> extent_height(const BlockExtent& measure) {
    return std::visit(
        []<class M>(const M& m) -> std::optional<double> {
            if constexpr (std::is_same_v<M, ParagraphExtent> || std::is_same_v<M, TableExtent>)
                return m.total_height;
            else if constexpr (requires { m.height; })
                return m.height;
            else
                return std::nullopt;
        },
        measure.kind);
}

// The cell's content stacked from its top padding; the content height is
// measured from there.
struct CellStack {
    std::vector<CellItem> items;
    double content_height = 0;
};

// Pairs a cell's blocks with their measures by index and ignores blocks beyond the shorter list.
// Spacing between paragraphs collapses to the larger of the previous after and the next before,
// but other blocks take the pending after in full. Example: top padding 4, spacing before 6, two
// 12-high lines and spacing after 8 give items [10,22] and [22,34], and a content height of
// max(34, 42) - 4 = 38.
CellStack stack_cell(const TableCell& cell, const TableCellExtent& measure) {
    CellStack stack;
    const double top_padding = cell.padding ? cell.padding->top : 0;
    double y = top_padding;
    double pending_after = 0;
    // Starts at the padding so that a cell with nothing stacked gets a content height of 0.
    double lowest = y;
    const std::size_t count = std::min(cell.blocks.size(), measure.blocks.size());
    for (std::size_t i = 0; i < count; ++i) {
        const LayoutBlock& block = cell.blocks[i];
        const BlockExtent& block_measure = measure.blocks[i];
        const auto* paragraph = std::get_if<ParagraphBlock>(&block.kind);
        const auto* lines = std::get_if<ParagraphExtent>(&block_measure.kind);
        if (paragraph && lines) {
            y += std::max(pending_after, spacing_before(*paragraph));
            for (const auto& line : lines->lines) {
                // Each line is its own item, so a cut may fall between any two lines; a float skip
                // moves the line down before its height is added.
                const double top = y + line.float_skip_before.value_or(0);
                const double bottom = top + line.line_height;
                stack.items.push_back({top, bottom});
                lowest = std::max(lowest, bottom);
                y = bottom;
            }
            pending_after = spacing_after(*paragraph);
            continue;
        }
        // A positioned shape that does not wrap text takes no room in the cell and offers no cut.
        if (const auto* shape = std::get_if<ShapeBlock>(&block.kind);
            shape && shape->position && !(shape->wrap_type && wraps_in_line(*shape->wrap_type)))
            continue;
        const auto height = extent_height(block_measure);
        // A block whose measure has no height is skipped and leaves the pending spacing for the
        // next block.
        if (!height) continue;
        y += pending_after;
        pending_after = 0;
        // A floating table is pushed down by its text offset, when floating_table_text_offset
        // returns one, before its item is placed.
        if (const auto* table = std::get_if<TableBlock>(&block.kind))
            if (const auto offset =
                    floating_table_text_offset(table->floating ? &*table->floating : nullptr))
                y += *offset;
        // A non-paragraph block is a single item, so no cut may fall inside it.
        stack.items.push_back({y, y + *height});
        y += *height;
        lowest = std::max(lowest, y);
    }
    // Spacing after the last paragraph counts toward the height but adds no item.
    stack.content_height = std::max(lowest, y + pending_after) - top_padding;
    return stack;
}

// Open intervals a cut may not fall strictly inside, merged so each
// candidate is tested by one search.
bool strictly_inside_any(const std::vector<CellItem>& merged, double c) {
    // Takes the last interval whose top is at or before c and tests whether c lies strictly
    // between its ends, so endpoints pass. This needs the intervals sorted and disjoint, as
    // merge_intervals leaves them. With [10,22] and [30,40], c = 22 passes and c = 15 is rejected.
    auto it = std::upper_bound(merged.begin(), merged.end(), c,
                               [](double value, const CellItem& item) { return value < item.top; });
    if (it == merged.begin()) return false;
    --it;
    return it->top < c && c < it->bottom;
}

// Sorts by top only when needed and drops empty or inverted intervals, including NaN ones, which
// fail the test. The strict < keeps touching intervals apart, so adjacent lines [10,22] and
// [22,34] stay separate and 22 remains a valid cut.
std::vector<CellItem> merge_intervals(std::vector<CellItem> intervals) {
    // One cell's lines come in order already; several cells' interleave.
    const auto by_top = [](const CellItem& a, const CellItem& b) { return a.top < b.top; };
    if (!std::is_sorted(intervals.begin(), intervals.end(), by_top))
        std::sort(intervals.begin(), intervals.end(), by_top);
    std::vector<CellItem> merged;
    for (const auto& interval : intervals) {
        if (!(interval.top < interval.bottom)) continue;
        if (!merged.empty() && interval.top < merged.back().bottom)
            merged.back().bottom = std::max(merged.back().bottom, interval.bottom);
        else
            merged.push_back(interval);
    }
    return merged;
}

}  // namespace

// Stops at the first row without the flag, so a header flag after a body row is not counted.
std::size_t header_row_count(const TableBlock& table) {
    std::size_t count = 0;
    while (count < table.rows.size() && table.rows[count].is_header.value_or(false)) ++count;
    return count;
}

bool unsplittable_row(const TableBlock& table, std::size_t row) {
    if (row >= table.rows.size()) return false;
    const TableRow& r = table.rows[row];
    // An exact height rule with no height value does not make the row unsplittable.
    return r.cant_split.value_or(false) || (r.height_rule == "exact" && r.height);
}

namespace table_row_break {

RowBreaks row_break_offsets(const TableBlock& table, const TableExtent& measure) {
    const std::size_t rows = measure.rows.size();
    RowBreaks breaks;
    // One entry more than there are measured rows, with prefix[0] = 0; row heights 20 and 30 give
    // 0, 20, 50.
    breaks.prefix.resize(rows + 1, 0);
    for (std::size_t k = 0; k < rows; ++k)
        breaks.prefix[k + 1] = breaks.prefix[k] + measure.rows[k].height;
    const auto& prefix = breaks.prefix;

    std::vector<std::vector<double>> candidates(rows);
    std::vector<std::vector<CellItem>> forbidden(rows);
    // Only rows present in both the table and the measure, and cells present in both, contribute;
    // any other measured row ends up with just its height.
    const std::size_t table_rows = std::min(table.rows.size(), rows);
    for (std::size_t s = 0; s < table_rows; ++s) {
        const auto& cells = table.rows[s].cells;
        for (std::size_t ci = 0; ci < cells.size() && ci < measure.rows[s].cells.size(); ++ci) {
            const TableCell& cell = cells[ci];
            const TableCellExtent& cell_measure = measure.rows[s].cells[ci];
            const std::uint64_t span = cell_row_span(cell);
            // A spanning cell lays its content over the summed height of the rows it covers,
            // clipped at the last measured row.
            const std::size_t end_row =
                static_cast<std::size_t>(std::min<std::uint64_t>(s + span, rows));
            const CellBorders* borders = cell.borders ? &*cell.borders : nullptr;
            // A cell's top border counts only on the table's first row.
            const double top_border = s == 0 ? border_width(borders, &CellBorders::top) : 0;
            const double bottom_inset = (cell.padding ? cell.padding->bottom : 0) +
                                        border_width(borders, &CellBorders::bottom);
            const double top_padding = cell.padding ? cell.padding->top : 0;
            const CellStack stack = stack_cell(cell, cell_measure);
            const double span_height = prefix[end_row] - prefix[s];
            double shift = 0;
            // Content moves only when the measured cell is more than half a unit shorter than its
            // rows. The free space excludes padding, borders and content, and is never negative.
            // Example: span 100, top padding 4, bottom inset 6 and content 40 give free 50, so the
            // shift is 25 when centered and 50 at the bottom.
            if (cell_measure.height < span_height - 0.5 && cell.vertical_align &&
                (*cell.vertical_align == "center" || *cell.vertical_align == "bottom")) {
                const double free = std::max(
                    span_height - top_padding - top_border - bottom_inset - stack.content_height,
                    0.0);
                shift = *cell.vertical_align == "center" ? free / 2 : free;
            }
            const double moved = top_border + shift;
            for (const auto& item : stack.items) {
                const double top = item.top + moved;
                const double bottom = item.bottom + moved;
                // Only the rows the item reaches are told of it.
                auto first = std::upper_bound(prefix.begin() + static_cast<std::ptrdiff_t>(s),
                                              prefix.begin() + static_cast<std::ptrdiff_t>(end_row),
                                              prefix[s] + top);
                // upper_bound finds the first row boundary below the item's top, and the row
                // before it holds the top. With prefix 0, 20, 50, a cell starting at row 0 and a
                // top at 25, this gives r = 1.
                std::size_t r = first == prefix.begin() + static_cast<std::ptrdiff_t>(s)
                                    ? s
                                    : static_cast<std::size_t>(first - prefix.begin()) - 1;
                for (; r < end_row; ++r) {
                    // The item is shifted into each reached row's own coordinates, so in later
                    // rows its forbidden interval can start at a negative offset. A bottom beyond
                    // that row's height is filtered out below.
                    const double offset = prefix[r] - prefix[s];
                    if (offset >= bottom) break;
                    candidates[r].push_back(bottom - offset);
                    forbidden[r].push_back({top - offset, bottom - offset});
                }
            }
        }
    }

    breaks.offsets.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const double h = measure.rows[r].height;
        std::vector<double>& out = breaks.offsets[r];
        // An exact-height row gets only its full height, whatever its cells hold.
        const bool exact =
            r < table.rows.size() && table.rows[r].height_rule == "exact" && table.rows[r].height;
        if (!exact) {
            // Each row's forbidden list is read only here, so it is moved out.
            const auto merged = merge_intervals(std::move(forbidden[r]));
            for (const double c : candidates[r])
                if (c > 0 && c < h && !strictly_inside_any(merged, c)) out.push_back(c);
            if (!std::is_sorted(out.begin(), out.end())) std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
        }
        // Every offset kept lies below the full height, which ends the list.
        out.push_back(h);
    }
    return breaks;
}

}  // namespace table_row_break

}  // namespace docx_layout
