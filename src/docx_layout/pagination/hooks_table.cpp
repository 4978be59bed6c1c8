// The table flow: fragments of rows, cut inside a row where its break
// offsets allow, headers repeated on continuation fragments.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "docx_layout/input/layout_block.hpp"
#include "docx_layout/pagination/block_facts.hpp"
#include "docx_layout/pagination/hooks.hpp"
#include "docx_layout/pagination/table_row_break.hpp"

namespace docx_layout::hooks {

namespace {

// A row is kept when any cell's last block is a keep-with-next paragraph; cells without blocks are
// skipped.
bool row_ends_kept(const TableRow& row) {
    for (const auto& cell : row.cells) {
        if (cell.blocks.empty()) continue;
        const auto* paragraph = std::get_if<ParagraphBlock>(&cell.blocks.back().kind);
        if (paragraph && keeps_with_next(*paragraph)) return true;
    }
    return false;
}

// Heights of runs of rows that end in a keep-with-next paragraph, held by the
// first row of each run only.
std::vector<double> kept_rows_heights(const TableBlock& table, const TableExtent& measure) {
    const std::size_t n = measure.rows.size();
    std::vector<double> kept(n, 0);
    // Walking up from the second-to-last row, a kept row adds the larger of the next row's run
    // total and its height, so each run totals its rows plus the row after it. Heights 10, 20, 30
    // with rows 0 and 1 kept give [60, 50, 0], which the pass below turns into [60, 0, 0]. The
    // last row is never kept, and measured rows past the table's rows are skipped.
    for (std::size_t k = n >= 2 ? n - 1 : 0; k-- > 0;) {
        if (k < table.rows.size() && row_ends_kept(table.rows[k]))
            kept[k] = measure.rows[k].height + std::max(kept[k + 1], measure.rows[k + 1].height);
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (kept[k] == 0) continue;
        std::size_t j = k + 1;
        while (j < n && kept[j] > 0) kept[j++] = 0;
        k = j - 1;
    }
    return kept;
}

// Right and center place the table by the column's slack, which is negative for a table wider than
// the column. Otherwise the finite indent is used, less a positive left cell margin unless the
// mode is above 14: indent 10 with margin 7 gives 3, or 10 in mode 15.
double table_x_offset(const TableBlock& table, const TableExtent& measure, double column_width) {
    if (table.justification && *table.justification == "right")
        return column_width - measure.total_width;
    if (table.justification && *table.justification == "center")
        return (column_width - measure.total_width) / 2;
    double offset = table.indent && std::isfinite(*table.indent) ? *table.indent : 0;
    const bool modern = table.compatibility_mode && *table.compatibility_mode > 14;
    if (table.cell_margin_left && std::isfinite(*table.cell_margin_left) &&
        *table.cell_margin_left > 0 && !modern)
        offset -= *table.cell_margin_left;
    return offset;
}

// One table's flow state. run indexes kept and breaks per row, so prepare must come first.
struct TableFlow {
    const TableBlock& table;
    const TableExtent& measure;
    Paginator& paginator;
    std::optional<double> fixed_x;
    RowBreaks breaks;
    std::vector<double> kept;
    std::size_t headers = 0;
    double header_height = 0;
    // The height a table start needs: headers plus the first body row up to its first positive
    // break offset, or just the first row when there are no headers.
    double first_piece = 0;

    double row_height(std::size_t r) const { return measure.rows[r].height; }

    // Where the next piece of row r ends, from offset c. The offsets are
    // sorted and unique, so a row cut over many pages is searched, not walked
    // from its top for every fragment.
    double piece_end(std::size_t r, double c) const {
        if (c == 0 && unsplittable_row(table, r)) return row_height(r);
        const std::vector<double>& offsets = breaks.offsets[r];
        const auto above = std::upper_bound(offsets.begin(), offsets.end(), c);
        // With offsets [0, 15, 40] and a row of 60, a piece from 15 ends at 40, and one from 40
        // ends at the row's foot, 60.
        return above != offsets.end() ? *above : row_height(r);
    }

    bool headers_repeat(std::size_t r, double piece, double c, double empty) const {
        // Otherwise the piece is shown without repeated headers.
        return headers > 0 && r >= headers && std::max(piece - c, 0.0) + header_height <= empty;
    }

    // The largest break offset in (from, from + space], if any.
    std::optional<double> cut_offset(std::size_t k, double from, double space) const {
        const std::vector<double>& offsets = breaks.offsets[k];
        const double reach = from + space;
        // upper_bound finds the first offset past the reach, and the one before it is the largest
        // within it. With offsets [0, 15, 40] and from 15, space 30 gives 40; space 10 gives 15,
        // which is not past from, so there is no cut.
        auto within = std::upper_bound(offsets.begin(), offsets.end(), reach);
        if (within == offsets.begin()) return std::nullopt;
        --within;
        // Both bounds again: a reach that is not a number orders before nothing.
        if (*within > from && *within <= reach) return *within;
        return std::nullopt;
    }

    void prepare() {
        const std::size_t n = measure.rows.size();
        headers = header_row_count(table);
        // The header count may exceed the measured rows, so only the rows present are summed.
        for (std::size_t k = 0; k < std::min(headers, n); ++k) header_height += row_height(k);
        breaks = table_row_break::row_break_offsets(table, measure);
        if (headers == 0) {
            first_piece = row_height(0);
        } else {
            first_piece = header_height;
            if (headers < n) {
                const std::size_t body = headers;
                double piece = row_height(body);
                // The offsets are sorted, so the first positive one is the shortest piece the
                // first body row can be cut to.
                if (!unsplittable_row(table, body))
                    for (const double offset : breaks.offsets[body])
                        if (offset > 0) {
                            piece = offset;
                            break;
                        }
                first_piece += piece;
            }
        }
        kept = kept_rows_heights(table, measure);
    }

    // Each round either moves the paginator on and retries, or places one fragment and advances r
    // and c, where c is how far into row r has already been placed.
    void run() {
        const std::size_t n = measure.rows.size();
        std::size_t r = 0;
        double c = 0;
        // Where the last fragment went: headers repeat only on a fragment
        // that starts a column, not below a band on the same one.
        std::optional<std::pair<std::size_t, std::size_t>> last_place;
        while (r < n) {
            ColumnRegion& region = paginator.current_region();
            const FlowRoom room = paginator.room(region);
            const double rest = room.bottom - region.cursor_y;
            const double empty_column = region.bottom_y - region.top_y;
            const bool below_top = region.cursor_y > region.top_y;
            const bool table_start = r == 0 && c == 0;
            // An unsplittable row that does not fit moves on whole, but only from below the
            // column's top; at the top it is placed, so the loop still advances.
            if (c == 0 && unsplittable_row(table, r) && row_height(r) > rest && below_top) {
                paginator.find_room(row_height(r));
                continue;
            }
            if (table_start && headers > 0) {
                // If the first piece outgrows an empty column, only the headers, with the previous
                // block's pending space, must fit before the table starts.
                const double need = first_piece > empty_column ? header_height : first_piece;
                if (need <= empty_column && need + region.pending_space_after > rest && below_top) {
                    paginator.find_room(need + region.pending_space_after);
                    continue;
                }
            }
            const double piece = piece_end(r, c);
            // The first fragment counts as a new column, but headers never repeat there because r
            // is still below headers.
            const bool new_column = last_place != std::pair{region.page_index, region.column_index};
            const double repeated =
                new_column && headers_repeat(r, piece, c, empty_column) ? header_height : 0;
            const double pending = table_start ? region.pending_space_after : 0;
            const double space = rest - pending - repeated;
            const double empty = empty_column - repeated;
            // A band is not a place to cut a row: the row that would meet
            // it goes below it whole, the rows above it stay.
            const bool at_band = room.below.has_value();
            if (at_band && row_height(r) - c > space) {
                paginator.pass_band(region);
                continue;
            }
            // A kept run moves on whole when it overflows the space but fits an empty column; from
            // the column's top it is split like other rows.
            if (c == 0 && kept[r] > space && kept[r] <= empty && below_top) {
                paginator.find_room(pending + repeated + kept[r]);
                continue;
            }

            // Fill the fragment.
            std::size_t last = r;
            double shown = 0;
            std::optional<double> cut;
            // A row is not cut at a band, nor when it is unsplittable and fits an empty column;
            // such a row waits for the next fragment. When the fragment's first row finds no cut,
            // its rest is taken whole even past the space, so every fragment advances.
            auto split = [&](std::size_t k, double from, double room_left) {
                const bool whole_fits = unsplittable_row(table, k) && row_height(k) <= empty;
                std::optional<double> offset;
                if (!whole_fits && !at_band && !breaks.offsets[k].empty())
                    offset = cut_offset(k, from, room_left);
                if (offset) {
                    last = k;
                    cut = offset;
                    shown += *offset - from;
                    return;
                }
                if (k == r) {
                    last = r;
                    shown += row_height(r) - c;
                }
            };
            // Whole rows are added while they fit. Filling stops before a kept run that fits an
            // empty column but not the space left, and a row that does not fit is cut if it can
            // be.
            if (row_height(r) - c <= space) {
                shown = row_height(r) - c;
                std::size_t k = r + 1;
                for (; k < n; ++k) {
                    const double left = space - shown;
                    if (kept[k] > 0 && kept[k] <= empty && kept[k] > left) break;
                    if (row_height(k) <= left) {
                        shown += row_height(k);
                        last = k;
                        continue;
                    }
                    split(k, 0, left);
                    break;
                }
            } else {
                split(r, c, space);
            }

            TableFragment fragment;
            fragment.head.block_id = table.id;
            fragment.head.pm_start = table.pm_start;
            fragment.head.pm_end = table.pm_end;
            fragment.head.width = measure.total_width;
            fragment.row_start = r;
            fragment.row_end = last + 1;
            fragment.height = shown + repeated;
            // clip_top and clip_bottom are offsets into the first and last rows, so a row cut
            // twice shows the slice between c and the cut.
            if (c > 0) fragment.clip_top = c;
            if (cut) fragment.clip_bottom = *cut;
            if (repeated > 0) fragment.header_row_count = static_cast<double>(headers);
            fragment.carried_from_prev = !table_start;
            fragment.carried_to_next = cut.has_value() || last + 1 < n;
            if (fixed_x) fragment.is_floating = true;
            const double height = fragment.height;
            paginator.place_fragment(Fragment{std::move(fragment)}, height, 0, 0);
            ColumnRegion& placed = paginator.current_region();
            // last_place and the x come from the region current after placing: the column's left
            // edge plus the justified offset for that column's width, or fixed_x for a floating
            // table.
            last_place = std::pair{placed.page_index, placed.column_index};
            fragment_head(paginator.current_page().fragments.back()).x =
                fixed_x ? *fixed_x
                        : paginator.column_left(placed.column_index) +
                              table_x_offset(table, measure,
                                             paginator.column_width_at(placed.column_index));

            // A cut keeps r on the same row with c at the cut offset; otherwise the flow goes on
            // at the top of the next row.
            if (cut) {
                r = last;
                c = *cut;
            } else {
                r = last + 1;
                c = 0;
            }
            if (r >= n) break;
            // Room is found for the next piece, plus headers when they would repeat, so a fragment
            // does not start where its first piece cannot fit.
            const double next_piece = piece_end(r, c) - c;
            const ColumnRegion& now = paginator.current_region();
            const double next_empty = now.bottom_y - now.top_y;
            const bool repeat =
                headers > 0 && r >= headers && next_piece + header_height <= next_empty;
            paginator.find_room(next_piece + (repeat ? header_height : 0));
        }
    }
};

}  // namespace

std::expected<void, PaginationError> flow_table(const TableBlock& table, const TableExtent& measure,
                                                Paginator& paginator,
                                                std::optional<double> fixed_x) {
    // A table without measured rows places nothing and succeeds; the flow itself returns no error.
    if (measure.rows.empty()) return {};
    TableFlow flow{.table = table, .measure = measure, .paginator = paginator, .fixed_x = fixed_x};
    flow.prepare();
    flow.run();
    return {};
}

}  // namespace docx_layout::hooks
