/*
 * Turns one page fragment of a measured table into drawing primitives: change bars for tracked row
 * or table revisions, then cell fills, content and edges, then cut lines where the table is split.
 * table_grid places every cell once per table, giving each a column, x and width while skipping
 * columns held by row spans from above, and stores rounded running row tops. paint_table_fragment
 * takes that grid, from fragment_memory when present, and works out the repeated header height and
 * visible height. It then lays out cell slots relative to the fragment top, paints them, and
 * stamps table metadata on every primitive it added.
 */
#include "docx_layout/display_build/table_fragment.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "docx_layout/display_build/block_index.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/fragment_memory.hpp"
#include "platform/core/saturating.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

constexpr const char* TABLE_INSERTED_FILL = "#2e7d32";
constexpr const char* TABLE_DELETED_FILL = "#c62828";

// An absent or zero span counts as one, so every cell covers at least one column and one row.
std::uint64_t table_span(std::optional<std::uint32_t> span) {
    return span && *span != 0 ? *span : 1;
}

// Columns held in one row by cells spanning down from above, as [start,
// end) intervals sorted by start.
using TableOccupied = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Walks the intervals in start order and jumps past each one holding the column. Because of that
// order, touching intervals chain: with [(0,2),(2,3)], column 0 moves to 2 and then to 3. With no
// intervals the column is returned unchanged.
std::uint64_t table_free_column(const TableOccupied* occupied, std::uint64_t column) {
    if (!occupied) return column;
    for (const auto& [start, end] : *occupied) {
        if (start > column) break;
        if (end > column) column = end;
    }
    return column;
}

// upper_bound keeps the vector sorted by (start, end), which table_free_column relies on to stop
// at the first interval starting past the column.
void table_occupy(TableOccupied& occupied, std::uint64_t start, std::uint64_t end) {
    const auto at = std::upper_bound(occupied.begin(), occupied.end(), std::pair{start, end});
    occupied.insert(at, {start, end});
}

double table_row_top(const std::vector<double>& tops, std::uint64_t row) {
    return row < tops.size() ? tops[row] : 0.0;
}

std::vector<double> table_row_tops(const TableExtentIn& measure) {
    std::vector<double> tops;
    tops.reserve(measure.rows.size() + 1);
    double sum = 0;
    tops.push_back(0);
    for (const TableRowExtentIn& row : measure.rows) {
        sum += row.height;
        tops.push_back(std::round(sum));
    }
    return tops;
}

// A missing author matches an empty one; dates must be equal as stored.
bool table_same_change(const RevisionInfoIn& a, const RevisionInfoIn& b) {
    return a.author.value_or("") == b.author.value_or("") && a.date == b.date;
}

// The kind every row shares, inserted before deleted; none when rows differ.
std::optional<StructuralRevisionKind> table_whole_change(const TableBlockIn& block) {
    // An empty table has no rows to agree, so it never counts as wholly changed. If the first row
    // lacks the revision, the check fails at once. A row carrying both kinds makes insertion win.
    if (block.rows.empty()) return std::nullopt;
    const auto all = [&](auto member) {
        const auto& first = block.rows.front().*member;
        if (!first) return false;
        return std::ranges::all_of(block.rows, [&](const TableRowIn& row) {
            return (row.*member) && table_same_change(*(row.*member), *first);
        });
    };
    if (all(&TableRowIn::tracked_ins)) return StructuralRevisionKind::Ins;
    if (all(&TableRowIn::tracked_del)) return StructuralRevisionKind::Del;
    return std::nullopt;
}

// Draws a bar two units wide, placed ten units left of the fragment. Deletions and insertions get
// different fills. The bar carries the block identity so it can be traced back to its table.
Primitive table_change_bar(const TableFragmentShared& shared, double y, double height,
                           StructuralRevision revision) {
    RectPrimitive bar;
    bar.x = round3_number(shared.fragment.x - 10);
    bar.y = round3_number(y);
    bar.w = round3_number(2);
    bar.h = round3_number(height);
    bar.fill =
        revision.kind == StructuralRevisionKind::Del ? TABLE_DELETED_FILL : TABLE_INSERTED_FILL;
    bar.metadata.block_id = shared.identity.block_id;
    bar.metadata.block_key = shared.identity.block_key;
    bar.metadata.structural_revision = std::move(revision);
    return {std::move(bar)};
}

// One row as drawn in this fragment: y is measured from the fragment top, including any repeated
// header band.
struct TableVisibleRow {
    std::uint64_t row = 0;
    double y = 0;
    bool first_segment = false;
};

std::vector<TableVisibleRow> table_visible_rows(const TableFragmentShared& shared,
                                                const std::vector<double>& tops) {
    const TableFragmentIn& fragment = shared.fragment;
    std::vector<TableVisibleRow> rows;
    // Repeated headers are stacked from y = 0 using raw measured heights. They never go past the
    // rows that were measured.
    const std::uint64_t repeated =
        std::min<std::uint64_t>(shared.repeated_headers, shared.measure.rows.size());
    double y = 0;
    for (std::uint64_t r = 0; r < repeated; ++r) {
        rows.push_back({r, y, r == 0});
        y += shared.measure.rows[r].height;
    }
    // Body rows are placed relative to this top, shifted down by the header band. With tops
    // [0,20,40], row_start 2, clip_top 5 and header height 20, row 2 sits at 40 - 45 + 20 = 15.
    const double top = table_row_top(tops, fragment.row_start) + fragment.clip_top.value_or(0);
    const std::uint64_t end = std::min<std::uint64_t>(fragment.row_end, shared.block.rows.size());
    // The first body row counts as a first segment only when the fragment continues the table with
    // no top clip and no repeated headers above it.
    const bool resumed = (!fragment.clip_top || *fragment.clip_top == 0) &&
                         shared.repeated_headers == 0 && fragment.carried_from_prev == true;
    for (std::uint64_t r = fragment.row_start; r < end; ++r)
        rows.push_back({r, table_row_top(tops, r) - top + shared.header_height,
                        r == fragment.row_start && resumed});
    return rows;
}

}  // namespace

// Cells come out in row order, so spanning also lists its cells by ascending row.
// table_cells_covering and table_cell_slots rely on that order.
TableGrid table_grid(const TableBlockIn& block, const TableExtentIn& measure) {
    TableGrid grid{.cells = table_cell_geometry(block, measure.column_widths),
                   .row_tops = table_row_tops(measure),
                   .whole_change = table_whole_change(block)};
    for (std::size_t i = 0; i < grid.cells.size(); ++i)
        if (grid.cells[i].row_span >= 2) grid.spanning.push_back(i);
    // Header rows are counted only as a leading run; the first row not marked as a header ends the
    // count.
    while (grid.header_rows < block.rows.size() && block.rows[grid.header_rows].is_header == true)
        ++grid.header_rows;
    return grid;
}

std::vector<CellGeometry> table_cells_covering(const TableGrid& grid, std::size_t row) {
    std::vector<CellGeometry> out;
    // A spanning cell from an earlier row covers this row when the row lies within its span. For
    // example, a cell at row 1 with span 3 covers rows 2 and 3. The loop stops at the first
    // spanning cell at or below the row, since later ones start even lower.
    for (const std::size_t i : grid.spanning) {
        const CellGeometry& cell = grid.cells[i];
        if (cell.row >= row) break;
        if (row - cell.row < cell.row_span) out.push_back(cell);
    }
    // Cells are sorted by row, so a binary search finds the cells that start in this row.
    const auto first = std::ranges::lower_bound(grid.cells, row, {}, &CellGeometry::row);
    for (auto it = first; it != grid.cells.end() && it->row == row; ++it) out.push_back(*it);
    return out;
}

std::vector<CellGeometry> table_cell_geometry(const TableBlockIn& block,
                                              const std::vector<double>& column_widths) {
    std::vector<CellGeometry> cells;
    std::unordered_map<std::size_t, TableOccupied> occupied;
    const std::size_t columns = column_widths.size();
    double grid_width = 0;
    for (double width : column_widths) grid_width += width;
    for (std::size_t r = 0; r < block.rows.size(); ++r) {
        const auto found = occupied.find(r);
        const TableOccupied* row_occupied = found == occupied.end() ? nullptr : &found->second;
        // Each row places its cells left to right starting at column 0; occupied holds the columns
        // claimed by row spans from rows above.
        std::uint64_t next = 0;
        const std::vector<TableCellIn>& row_cells = block.rows[r].cells;
        for (std::size_t c = 0; c < row_cells.size(); ++c) {
            const std::uint64_t col_span = table_span(row_cells[c].col_span);
            const std::uint64_t row_span = table_span(row_cells[c].row_span);
            // x adds up widths only up to the grid's last column, and width is cut off at the grid
            // edge. A cell past the grid therefore gets x equal to the grid width and zero width.
            const std::uint64_t column = table_free_column(row_occupied, next);
            double x = 0;
            for (std::uint64_t i = 0; i < std::min<std::uint64_t>(column, columns); ++i)
                x += column_widths[i];
            double width = 0;
            for (std::uint64_t i = column; i < columns && i - column < col_span; ++i)
                width += column_widths[i];
            // Right-to-left tables mirror each cell within the grid. With widths [100,50,30],
            // column 1 has x 100 and width 50, which becomes 180 - 100 - 50 = 30.
            if (block.bidi == true) x = grid_width - x - width;
            cells.push_back({.row = r,
                             .cell_index = c,
                             .column = column,
                             .col_span = col_span,
                             .row_span = row_span,
                             .x = x,
                             .width = width});
            // Saturating adds keep huge spans from wrapping round into small column or row
            // numbers.
            const std::uint64_t end_column = platform::saturating_add(column, col_span);
            next = end_column;
            // Only rows that exist are ever looked up, so marking stops there.
            const std::uint64_t last_row =
                std::min<std::uint64_t>(platform::saturating_add(r, row_span), block.rows.size());
            for (std::uint64_t below = r + 1; below < last_row; ++below)
                table_occupy(occupied[below], column, end_column);
        }
    }
    return cells;
}

// String ids are used as they are; any other JSON value is turned into its text form.
std::string table_id_text(const json::Value& id) {
    if (id.is_string()) return std::string(id.as_string());
    return json::to_text(id);
}

// Spanning cells that start above the fragment and still reach into it are collected first. Their
// y can be negative because they begin above the top. Cells starting in header rows that are
// repeated are left out.
std::vector<TableCellSlot> table_cell_slots(const TableFragmentShared& shared,
                                            const std::vector<double>& tops) {
    const TableFragmentIn& fragment = shared.fragment;
    const std::uint64_t measured_rows = shared.measure.rows.size();
    const double top = table_row_top(tops, fragment.row_start) + fragment.clip_top.value_or(0);
    std::vector<TableCellSlot> slots;
    // Without a spanning index every cell is tested, which gives the same result more slowly.
    const std::size_t candidates = shared.spanning ? shared.spanning->size() : shared.cells.size();
    for (std::size_t k = 0; k < candidates; ++k) {
        const std::size_t i = shared.spanning ? (*shared.spanning)[k] : k;
        const CellGeometry& cell = shared.cells[i];
        if (cell.row_span < 2 || cell.row >= fragment.row_start ||
            cell.row < shared.repeated_headers ||
            platform::saturating_add(cell.row, cell.row_span) <= fragment.row_start)
            continue;
        // The span is clamped to the measured rows, so the tops lookup stays within its rows + 1
        // entries.
        const std::uint64_t end =
            std::min(platform::saturating_add(cell.row, cell.row_span), measured_rows);
        slots.push_back({.geometry = i,
                         .y = table_row_top(tops, cell.row) - top + shared.header_height,
                         .height = table_row_top(tops, end) - table_row_top(tops, cell.row)});
    }
    // Then each visible row, repeated headers included, adds the cells that start in it. Their
    // height runs to the end of their row span, or to one row when they do not span.
    for (const TableVisibleRow& row : table_visible_rows(shared, tops)) {
        const auto first = std::ranges::lower_bound(shared.cells, row.row, {}, &CellGeometry::row);
        for (auto it = first; it != shared.cells.end() && it->row == row.row; ++it) {
            const std::uint64_t end =
                it->row_span >= 2
                    ? std::min(platform::saturating_add(row.row, it->row_span), measured_rows)
                    : row.row + 1;
            slots.push_back({.geometry = static_cast<std::size_t>(it - shared.cells.begin()),
                             .y = row.y,
                             .height = table_row_top(tops, end) - table_row_top(tops, row.row),
                             .first_segment = row.row == 0 || row.first_segment,
                             .keep_positions = true});
        }
    }
    return slots;
}

// The order matters: change bars go first, then every cell's fills, every cell's content and every
// cell's edges, then cut lines, and finally metadata over all primitives added here.
void paint_table_fragment(std::vector<Primitive>& primitives, const TableFragmentIn& fragment,
                          const TableBlockIn& block, const TableExtentIn& measure,
                          const BuildContext& context) {
    const std::size_t start = primitives.size();
    // A table split over many pages builds its grid once, not per fragment.
    std::optional<TableGrid> own_grid;
    const TableGrid& grid =
        context.fragment_memory
            ? context.fragment_memory->grid(block, [&] { return table_grid(block, measure); })
            : own_grid.emplace(table_grid(block, measure));
    const std::vector<CellGeometry>& cells = grid.cells;
    const std::vector<double>& tops = grid.row_tops;

    // Repeated headers only exist on fragments that continue from a previous one. header_row_count
    // is ignored otherwise.
    const std::uint64_t repeated =
        fragment.carried_from_prev == true ? fragment.header_row_count.value_or(0) : 0;
    // Header marking covers the larger of the table's own header run and the repeated count.
    const std::uint64_t marking = std::max(grid.header_rows, repeated);
    double header_height = 0;
    for (std::uint64_t r = 0; r < std::min<std::uint64_t>(repeated, measure.rows.size()); ++r)
        header_height += measure.rows[r].height;
    const double top = table_row_top(tops, fragment.row_start) + fragment.clip_top.value_or(0);
    // A bottom-clipped fragment uses its own rounded height. Otherwise it reaches the top of
    // row_end, counted from the clipped top, plus the header band.
    const double visible_height = fragment.clip_bottom
                                      ? std::round(fragment.height)
                                      : table_row_top(tops, fragment.row_end) - top + header_height;

    const TableFragmentShared shared{
        .fragment = fragment,
        .block = block,
        .measure = measure,
        .context = context,
        .cells = cells,
        .spanning = &grid.spanning,
        .table_id = table_id_text(fragment.block_id),
        .identity = block_identity(fragment.block_id),
        .repeated_headers = repeated,
        .header_marking = marking,
        .header_height = header_height,
        .visible_height = visible_height,
    };

    // A table whose rows all share one change gets a single bar over the visible height instead of
    // one bar per row.
    if (const auto kind = grid.whole_change) {
        const TableRowIn& first = block.rows.front();
        const RevisionInfoIn& info =
            *kind == StructuralRevisionKind::Ins ? *first.tracked_ins : *first.tracked_del;
        primitives.push_back(
            table_change_bar(shared, fragment.y, visible_height,
                             table_revision_mark(info, StructuralRevisionScope::Table, *kind)));
    } else {
        for (const TableVisibleRow& row : table_visible_rows(shared, tops)) {
            if (row.row >= block.rows.size()) continue;
            const TableRowIn& block_row = block.rows[row.row];
            // When a row carries both kinds, the deletion is shown.
            const RevisionInfoIn* info =
                block_row.tracked_del ? &*block_row.tracked_del
                                      : (block_row.tracked_ins ? &*block_row.tracked_ins : nullptr);
            if (!info) continue;
            const double height = table_row_top(tops, row.row + 1) - table_row_top(tops, row.row);
            // Each bar is clipped to the fragment's visible band. A row that falls wholly outside
            // it, or has a height that is not a number, draws no bar.
            const double bar_top = std::max(fragment.y + row.y, fragment.y);
            const double bar_bottom =
                std::min(fragment.y + row.y + height, fragment.y + visible_height);
            if (!(bar_bottom - bar_top > 0)) continue;
            StructuralRevision revision = table_revision_mark(
                *info, StructuralRevisionScope::Row,
                block_row.tracked_del ? StructuralRevisionKind::Del : StructuralRevisionKind::Ins);
            revision.row_index = row.row;
            primitives.push_back(
                table_change_bar(shared, bar_top, bar_bottom - bar_top, std::move(revision)));
        }
    }

    std::vector<TableCellPaint> slots;
    for (const TableCellSlot& slot : table_cell_slots(shared, tops))
        slots.push_back(table_cell_paint(shared, slot));
    // Whatever fills a cell, its background or its content (a shaded
    // paragraph spans the cell when the cell has no margins), painted after
    // a rule would cover the half of the rule on its side: the rules go
    // last, over every cell's fill and content.
    for (const TableCellPaint& cell : slots) paint_table_cell_fills(primitives, shared, cell);
    for (const TableCellPaint& cell : slots) paint_table_cell_content(primitives, shared, cell);
    for (const TableCellPaint& cell : slots) paint_table_cell_edges(primitives, cell);

    // A top cut is drawn when the fragment starts partway into a row, or when it continues the
    // table. It sits below the header band.
    const bool positive_clip_top = fragment.clip_top && *fragment.clip_top > 0;
    if (positive_clip_top || fragment.carried_from_prev == true)
        push_table_cut_lines(table_cells_covering(grid, fragment.row_start), block.rows, fragment.x,
                             fragment.y, shared.table_id, fragment.row_start, false,
                             !positive_clip_top, header_height, primitives);
    // Clamping to 1 keeps bottom_row at 0 for an empty row range instead of wrapping round.
    const std::size_t bottom_row = std::max<std::uint64_t>(fragment.row_end, 1) - 1;
    if (fragment.clip_bottom)
        push_table_cut_lines(table_cells_covering(grid, bottom_row), block.rows, fragment.x,
                             fragment.y, shared.table_id, bottom_row, true, false, visible_height,
                             primitives);
    else if (fragment.carried_to_next == true)
        push_table_cut_lines(table_cells_covering(grid, bottom_row), block.rows, fragment.x,
                             fragment.y, shared.table_id, bottom_row, true, true, visible_height,
                             primitives);

    TableMetadata table{
        .table_id = shared.table_id,
        .row_start = fragment.row_start,
        .row_end = fragment.row_end,
        .row_count = block.rows.size(),
        .column_count = measure.column_widths.size(),
        .caption = block.caption,
        .description = block.description,
    };
    if (marking != 0) table.header_row_count = marking;
    // Covers only primitives added by this call. Lines are tagged only when they are table borders
    // or cuts.
    for (std::size_t i = start; i < primitives.size(); ++i) {
        if (const auto* line = std::get_if<LinePrimitive>(&primitives[i].kind))
            if (line->role != LineRole::TableBorder && line->role != LineRole::TableCut) continue;
        PrimitiveMetadata& metadata = primitives[i].metadata();
        if (!metadata.table) {
            metadata.table = table;
        } else if (metadata.table->table_id != table.table_id && !metadata.table->parent_table_id) {
            metadata.table->parent_table_id = table.table_id;
        }
    }
    // Content-control groups are applied to the same range of primitives added here.
    tag_content_controls(primitives, start, block.sdt_groups);
}

}  // namespace docx_layout
