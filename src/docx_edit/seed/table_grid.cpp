/*
 * Reads a table's grid shape from either its JSON form or its record into a TableGrid. The shape
 * is the count of column widths, each row's skipped columns before and after, and each cell's
 * span, vertical-merge text and whether it shows content. From that grid it derives the vertical
 * merge spans, which cells survive merging, the widest row's column count, and the layout that
 * names each surviving cell's story. Every derivation works on the TableGrid alone, so the JSON
 * overloads at the end only build the grid first, and each of those calls builds it again.
 */
#include "docx_edit/seed/table_grid.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/record_access.hpp"
#include "docx_edit/seed/record_blocks.hpp"
#include "docx_edit/seed/seed_numbers.hpp"
#include "docx_parse/model/table_grid.hpp"

namespace docx_edit::seed {

namespace {

// Formatting that is not an object counts as none.
const JsonValue* cell_formatting(const JsonValue& cell) {
    const JsonValue* formatting = member(cell, "formatting");
    return formatting && formatting->is_object() ? formatting : nullptr;
}

// Merge-map columns add with wrap-around, as unsigned 64-bit sums do.
using MergeCursor = docx_parse::table_grid::GridCursor<std::uint64_t>;

// One cell of the row being read: the column where it starts and its vertical-merge text.
struct Entry {
    std::uint64_t column;
    std::optional<std::string_view> v_merge;
};

}  // namespace

// For example, story "body", table 2, row 0 and cell 3 give "body:t2:r0c3".
std::string cell_story_name(std::string_view story, std::uint64_t table_number, std::uint64_t row,
                            std::uint64_t cell) {
    // Put together by hand: a table-heavy document names every cell three
    // times, and parsing a format pattern cost several times the name.
    constexpr std::size_t MOST_DIGITS = 20;
    std::string name(story);
    const auto append_number = [&name](std::string_view before, std::uint64_t number) {
        name.append(before);
        char digits[MOST_DIGITS];
        name.append(digits, std::to_chars(digits, digits + MOST_DIGITS, number).ptr);
    };
    append_number(":t", table_number);
    append_number(":r", row);
    append_number("c", cell);
    return name;
}

TableGrid table_grid(const JsonValue& table) {
    TableGrid grid;
    // Missing or non-list "columnWidths" counts as zero widths.
    grid.width_count = array_items(member(table, "columnWidths")).size();
    const auto rows = array_items(member(table, "rows"));
    grid.rows.reserve(rows.size());
    for (const JsonValue& row : rows) grid.rows.push_back(table_grid_row(row));
    return grid;
}

GridRow table_grid_row(const JsonValue& row) {
    GridRow out;
    // A row that is not an object still gets an empty entry, so grid row indices match the
    // table's.
    if (!row.is_object()) return out;
    const JsonValue* formatting = member(row, "formatting");
    out.before = as_number(member(formatting, "gridBefore"));
    out.after = as_number(member(formatting, "gridAfter"));
    const auto cells = array_items(member(row, "cells"));
    out.cells.reserve(cells.size());
    for (const JsonValue& cell : cells) {
        GridCell& entry = out.cells.emplace_back();
        // A cell that is not an object keeps a default entry, so cell indices match the row's
        // list.
        if (!cell.is_object()) continue;
        const JsonValue* cell_format = cell_formatting(cell);
        entry.span = as_number(member(cell_format, "gridSpan"));
        entry.v_merge = text_member(cell_format, "vMerge");
        const JsonValue* content = member(cell, "content");
        // A cell without "content" counts as showing nothing.
        entry.has_content = content && has_visible_content(*content);
    }
    return out;
}

TableGrid table_grid(const docx_parse::Table& table) {
    TableGrid grid;
    grid.width_count = table.columnWidths ? table.columnWidths->size() : 0;
    grid.rows.reserve(table.rows.size());
    for (const docx_parse::TableRow& row : table.rows) {
        GridRow& out = grid.rows.emplace_back();
        if (row.formatting) {
            out.before = finite_number(row.formatting->gridBefore);
            out.after = finite_number(row.formatting->gridAfter);
        }
        out.cells.reserve(row.cells.size());
        for (const docx_parse::TableCell& cell : row.cells) {
            GridCell& entry = out.cells.emplace_back();
            if (cell.formatting) {
                entry.span = finite_number(cell.formatting->gridSpan);
                if (cell.formatting->vMerge) entry.v_merge = *cell.formatting->vMerge;
            }
            entry.has_content = has_visible_blocks(cell.content);
        }
    }
    return grid;
}

// A cell without a span covers one column; a given span goes through saturate_from_float into the
// unsigned range.
std::uint64_t merge_span(const GridCell& cell) {
    return cell.span ? platform::saturate_from_float<std::uint64_t>(*cell.span) : 1;
}

// Walks the rows top to bottom, keeping for each start column the row where a vertical merge
// opened. For example, a column marked restart, continue, continue, with another cell in the
// second and third rows, gives the first cell rowspan 3 and marks the two below it continued.
MergeSpanMap resolve_cell_merges(const TableGrid& grid) {
    MergeSpanMap merges;
    std::map<std::uint64_t, std::uint64_t> open;  // column to origin row
    std::vector<Entry> entries;
    std::uint64_t r = 0;
    for (const GridRow& row : grid.rows) {
        entries.clear();
        // This cursor starts at zero and ignores gridBefore, so merge-map columns differ from the
        // layout's columns; kept_cells must place cells the same way.
        MergeCursor cursor;
        for (const GridCell& cell : row.cells)
            entries.push_back(Entry{cursor.place(merge_span(cell)), cell.v_merge});
        // This branch needs at least one open merge and every cell to continue one. In a one-cell
        // table marked restart then continue, the second row closes the merge: row 0 keeps rowspan
        // 1 and row 1 is not marked continued.
        const bool all_continue_open =
            !open.empty() && !entries.empty() && std::ranges::all_of(entries, [&](const Entry& e) {
                return e.v_merge == "continue" && open.contains(e.column);
            });
        if (all_continue_open) {
            // A row made only of continuations closes the merges instead.
            for (const Entry& e : entries) {
                open.erase(e.column);
                // Recorded as not continued, so kept_cells keeps these cells.
                merges.insert_or_assign({r, e.column}, CellMerge{1, false});
            }
        } else {
            // Columns with no cell starting in this row keep their open merge for later rows.
            for (const Entry& e : entries) {
                if (e.v_merge == "restart") {
                    // A restart over an open merge replaces its origin, ending the earlier merge
                    // at the row above.
                    open.insert_or_assign(e.column, r);
                    merges.insert_or_assign({r, e.column}, CellMerge{1, false});
                } else if (e.v_merge == "continue") {
                    const auto origin = open.find(e.column);
                    if (origin != open.end()) {
                        if (auto first = merges.find({origin->second, e.column});
                            first != merges.end())
                            ++first->second.row_span;
                        merges.insert_or_assign({r, e.column}, CellMerge{1, true});
                    } else {
                        // A continuation with no open merge at its column stands alone and is
                        // kept.
                        merges.insert_or_assign({r, e.column}, CellMerge{1, false});
                    }
                } else {
                    // A cell without a vertical-merge mark ends any merge open at its column.
                    open.erase(e.column);
                    merges.insert_or_assign({r, e.column}, CellMerge{1, false});
                }
            }
        }
        ++r;
    }
    return merges;
}

// For each row, the indices of its cells not continued from above, in ascending order. An empty
// grid gives an empty list.
KeptCells kept_cells(const TableGrid& grid) {
    KeptCells kept;
    if (grid.rows.empty()) return kept;
    const MergeSpanMap merges = resolve_cell_merges(grid);
    for (std::uint64_t r = 0; r < grid.rows.size(); ++r) {
        std::vector<std::uint32_t>& row_kept = kept.emplace_back();
        MergeCursor cursor;
        const auto& cells = grid.rows[r].cells;
        for (std::uint32_t i = 0; i < cells.size(); ++i) {
            // The cursor advances exactly as in resolve_cell_merges, so each start matches the
            // merge map's keys.
            const std::uint64_t start = cursor.place(merge_span(cells[i]));
            const auto merge = merges.find({r, start});
            if (merge == merges.end() || !merge->second.continued) row_kept.push_back(i);
        }
    }
    return kept;
}

// Measures each row from its gridBefore through its cells' spans to its gridAfter, and hands that
// measure and the width count to widest_row.
std::uint64_t row_grid_columns(const TableGrid& grid) {
    return docx_parse::table_grid::widest_row<std::uint64_t>(
        grid.width_count, grid.rows, [](const GridRow& row) -> std::uint64_t {
            const auto count = [](const std::optional<double>& x) {
                // A missing gridBefore or gridAfter counts as zero columns.
                return x ? platform::saturate_from_float<std::uint64_t>(*x) : 0;
            };
            MergeCursor cursor(count(row.before));
            for (const GridCell& cell : row.cells) cursor.place(merge_span(cell));
            return cursor.past(count(row.after));
        });
}

// A story name numbers only the kept cells in order. For example, if row 1 keeps cells [0, 2],
// cell 2 is named "...:r1c1" and cell 1 gets no story. The grid column count starts at the width
// count and grows to the widest row.
TableLayout table_layout(const TableGrid& grid, std::string_view story,
                         std::uint64_t table_number, const KeptCells& kept) {
    TableLayout layout;
    layout.grid_columns = static_cast<std::uint32_t>(grid.width_count);
    // An absent value gives the fallback; a given one goes through layout_count with the lower
    // bound. An absent span thus gives 1, and an absent gridBefore gives 0.
    auto clamped = [](const std::optional<double>& value, std::uint32_t fallback,
                      std::uint32_t low) {
        return value ? docx_parse::table_grid::layout_count(*value, fallback, low) : fallback;
    };
    layout.rows.reserve(grid.rows.size());
    for (std::uint64_t r = 0; r < grid.rows.size(); ++r) {
        RowLayout& row = layout.rows.emplace_back();
        const GridRow& source = grid.rows[r];
        row.grid_before = clamped(source.before, 0, 0);
        row.grid_after = clamped(source.after, 0, 0);
        // Unlike the merge cursor, this one starts at gridBefore and sums saturating in 32 bits.
        docx_parse::table_grid::GridCursor<std::uint32_t, docx_parse::table_grid::SaturatingSum>
            cursor(row.grid_before);
        row.cells.reserve(source.cells.size());
        for (std::uint32_t i = 0; i < source.cells.size(); ++i) {
            const GridCell& cell = source.cells[i];
            CellLayout out;
            out.grid_span = clamped(cell.span, 1, 1);
            // If kept is shorter than the grid, the cells of the later rows get no story names.
            if (r < kept.size()) {
                const auto& row_kept = kept[r];
                // The binary search relies on each row's kept indices being ascending, as
                // kept_cells produces them.
                const auto found = std::ranges::lower_bound(row_kept, i);
                if (found != row_kept.end() && *found == i)
                    out.story =
                        cell_story_name(story, table_number, r,
                                        static_cast<std::uint64_t>(found - row_kept.begin()));
            }
            out.vertical_merge = cell.v_merge == "restart"    ? VerticalMerge::Restart
                                 : cell.v_merge == "continue" ? VerticalMerge::Continue
                                                              : VerticalMerge::None;
            out.has_content = cell.has_content;
            out.column = cursor.place(out.grid_span);
            row.cells.push_back(std::move(out));
        }
        layout.grid_columns = std::max(layout.grid_columns, cursor.past(row.grid_after));
    }
    return layout;
}

std::uint64_t merge_span(const JsonValue& cell) {
    // A cell that is not an object covers one column. Otherwise the span comes from count_member,
    // with 1 when it is missing.
    if (!cell.is_object()) return 1;
    return count_member(member(cell_formatting(cell), "gridSpan"), 1);
}

// Each of these overloads builds the grid again, so calling several of them on one table reads it
// once for each call.
MergeSpanMap resolve_cell_merges(const JsonValue& table) {
    return resolve_cell_merges(table_grid(table));
}

KeptCells kept_cells(const JsonValue& table) {
    return kept_cells(table_grid(table));
}

std::uint64_t row_grid_columns(const JsonValue& table) {
    return row_grid_columns(table_grid(table));
}

TableLayout table_layout(const JsonValue& table, std::string_view story, std::uint64_t table_number,
                         const KeptCells& kept) {
    return table_layout(table_grid(table), story, table_number, kept);
}

}  // namespace docx_edit::seed
