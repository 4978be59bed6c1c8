#include "docx_edit/seed/table_grid.hpp"

#include <fmt/format.h>
#include <algorithm>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/seed_numbers.hpp"
#include "docx_parse/model/table_grid.hpp"

namespace docx_edit::seed {

namespace {

const JsonValue* cell_formatting(const JsonValue& cell) {
    const JsonValue* formatting = member(cell, "formatting");
    return formatting && formatting->is_object() ? formatting : nullptr;
}

// Merge-map columns add with wrap-around, as unsigned 64-bit sums do.
using MergeCursor = docx_parse::table_grid::GridCursor<std::uint64_t>;

struct Entry {
    std::uint64_t column;
    std::optional<std::string_view> v_merge;
};

}  // namespace

std::string cell_story_name(std::string_view story, std::uint64_t table_number, std::uint64_t row,
                            std::uint64_t cell) {
    return fmt::format("{}:t{}:r{}c{}", story, table_number, row, cell);
}

std::uint64_t merge_span(const JsonValue& cell) {
    if (!cell.is_object()) return 1;
    return count_member(member(cell_formatting(cell), "gridSpan"), 1);
}

MergeSpanMap resolve_cell_merges(const JsonValue& table) {
    MergeSpanMap merges;
    std::map<std::uint64_t, std::uint64_t> open;  // column to origin row
    std::vector<Entry> entries;
    std::uint64_t r = 0;
    for (const JsonValue& row : array_items(member(table, "rows"))) {
        entries.clear();
        MergeCursor cursor;
        for (const JsonValue& cell : array_items(member(row, "cells")))
            entries.push_back(
                Entry{cursor.place(merge_span(cell)), text_member(cell_formatting(cell), "vMerge")});
        const bool all_continue_open =
            !open.empty() && !entries.empty() && std::ranges::all_of(entries, [&](const Entry& e) {
                return e.v_merge == "continue" && open.contains(e.column);
            });
        if (all_continue_open) {
            // A row made only of continuations closes the merges instead.
            for (const Entry& e : entries) {
                open.erase(e.column);
                merges.insert_or_assign({r, e.column}, CellMerge{1, false});
            }
        } else {
            for (const Entry& e : entries) {
                if (e.v_merge == "restart") {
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
                        merges.insert_or_assign({r, e.column}, CellMerge{1, false});
                    }
                } else {
                    open.erase(e.column);
                    merges.insert_or_assign({r, e.column}, CellMerge{1, false});
                }
            }
        }
        ++r;
    }
    return merges;
}

KeptCells kept_cells(const JsonValue& table) {
    KeptCells kept;
    const auto rows = array_items(member(table, "rows"));
    if (rows.empty()) return kept;
    const MergeSpanMap merges = resolve_cell_merges(table);
    for (std::uint64_t r = 0; r < rows.size(); ++r) {
        std::vector<std::uint32_t>& row_kept = kept.emplace_back();
        MergeCursor cursor;
        const auto cells = array_items(member(rows[r], "cells"));
        for (std::uint32_t i = 0; i < cells.size(); ++i) {
            const std::uint64_t start = cursor.place(merge_span(cells[i]));
            const auto merge = merges.find({r, start});
            if (merge == merges.end() || !merge->second.continued) row_kept.push_back(i);
        }
    }
    return kept;
}

std::uint64_t row_grid_columns(const JsonValue& table) {
    return docx_parse::table_grid::widest_row<std::uint64_t>(
        array_items(member(table, "columnWidths")).size(), array_items(member(table, "rows")),
        [](const JsonValue& row) -> std::uint64_t {
            if (!row.is_object()) return 0;
            const JsonValue* formatting = member(row, "formatting");
            MergeCursor cursor(count_member(member(formatting, "gridBefore"), 0));
            for (const JsonValue& cell : array_items(member(row, "cells")))
                cursor.place(merge_span(cell));
            return cursor.past(count_member(member(formatting, "gridAfter"), 0));
        });
}

TableLayout table_layout(const JsonValue& table, std::string_view story, std::uint64_t table_number,
                         const KeptCells& kept) {
    TableLayout layout;
    layout.grid_columns =
        static_cast<std::uint32_t>(array_items(member(table, "columnWidths")).size());
    auto clamped = [](const JsonValue* value, std::uint32_t fallback, std::uint32_t low) {
        if (!value || !value->is_number()) return fallback;
        return docx_parse::table_grid::layout_count(value->to_double(), fallback, low);
    };
    const auto rows = array_items(member(table, "rows"));
    for (std::uint64_t r = 0; r < rows.size(); ++r) {
        RowLayout& row = layout.rows.emplace_back();
        const JsonValue& value = rows[r];
        if (value.is_object()) {
            const JsonValue* formatting = member(value, "formatting");
            row.grid_before = clamped(member(formatting, "gridBefore"), 0, 0);
            row.grid_after = clamped(member(formatting, "gridAfter"), 0, 0);
        }
        docx_parse::table_grid::GridCursor<std::uint32_t, docx_parse::table_grid::SaturatingSum>
            cursor(row.grid_before);
        const auto cells =
            value.is_object() ? array_items(member(value, "cells")) : std::span<const JsonValue>{};
        for (std::uint32_t i = 0; i < cells.size(); ++i) {
            const JsonValue& cell = cells[i];
            const JsonValue* formatting = cell.is_object() ? cell_formatting(cell) : nullptr;
            CellLayout out;
            out.grid_span = clamped(member(formatting, "gridSpan"), 1, 1);
            if (r < kept.size()) {
                const auto& row_kept = kept[r];
                const auto found = std::ranges::lower_bound(row_kept, i);
                if (found != row_kept.end() && *found == i)
                    out.story =
                        cell_story_name(story, table_number, r,
                                        static_cast<std::uint64_t>(found - row_kept.begin()));
            }
            const auto v_merge = text_member(formatting, "vMerge");
            out.vertical_merge = v_merge == "restart"    ? VerticalMerge::Restart
                                 : v_merge == "continue" ? VerticalMerge::Continue
                                                         : VerticalMerge::None;
            const JsonValue* content = cell.is_object() ? member(cell, "content") : nullptr;
            out.has_content = content && has_visible_content(*content);
            out.column = cursor.place(out.grid_span);
            row.cells.push_back(std::move(out));
        }
        layout.grid_columns = std::max(layout.grid_columns, cursor.past(row.grid_after));
    }
    return layout;
}

}  // namespace docx_edit::seed
