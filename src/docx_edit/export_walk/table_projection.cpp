/*
 * Projects a table record into one table block for the current revision view, or into an
 * unsupported block when the view cannot show the table. run() first refuses cases that cannot be
 * rebuilt. These are tracked row changes in the markup view, tracked changes that alter the grid
 * or merges, and vertical merges in a table that has rows hidden by the view. It then looks for a
 * source grid whose rows and cell stories match the record. If one matches, source_rows rebuilds
 * cells and merges from that grid; if none does, model_rows derives them from each cell's colspan
 * and rowspan using a saturating column cursor. Each cell's story goes through
 * project_nested_story, which calls project_story_blocks one level deeper, so a table inside a
 * cell comes back here with a larger depth.
 */
#include "docx_edit/export_walk/table_projection.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/story_walk.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "docx_parse/model/table_grid.hpp"
#include "platform/core/saturating.hpp"

namespace docx_edit::walk {
namespace {

// Columns of the export's grid stop at the largest 32-bit value.
using ColumnCursor =
    docx_parse::table_grid::GridCursor<std::uint32_t, docx_parse::table_grid::SaturatingSum>;

// Returns null when the map is null, the key is absent or the value is not a map, so lookups can
// be chained without checks.
const ValueMap* map_entry(const ValueMap* map, std::string_view key) {
    const Value* value = map ? find_present(*map, key) : nullptr;
    return value ? value->as_map() : nullptr;
}

// A missing or non-array value gives an empty list, and array elements that are not maps are
// skipped.
std::vector<const ValueMap*> map_elements(const ValueMap& map, std::string_view key) {
    std::vector<const ValueMap*> out;
    const Value* value = find_present(map, key);
    const auto* list = value ? value->as_array() : nullptr;
    if (list == nullptr) return out;
    for (const Value& element : *list)
        if (const ValueMap* element_map = element.as_map()) out.push_back(element_map);
    return out;
}

// Uses the fallback when value_number yields no number; otherwise layout_count applies the
// fallback and lower bound.
std::uint32_t clamped_count(const Value* value, std::uint32_t fallback, std::uint32_t low) {
    const auto number = value_number(value);
    return number ? docx_parse::table_grid::layout_count(*number, fallback, low) : fallback;
}

// Only checks that the key is present in trPr, whatever its value.
bool row_has_tracked_mark(const ValueMap& row, std::string_view key) {
    const ValueMap* properties = map_entry(&row, "trPr");
    return properties != nullptr && find_present(*properties, key) != nullptr;
}

// A header row needs trPr.isHeader to be a boolean that is true; any other type or false counts as
// a body row.
bool row_is_header(const ValueMap& row) {
    const ValueMap* properties = map_entry(&row, "trPr");
    const Value* header = properties ? find_present(*properties, "isHeader") : nullptr;
    return header && header->as_bool() && *header->as_bool();
}

// Two numbers compare by numeric value; every other pair falls back to Value equality.
bool values_equal(const Value& a, const Value& b) {
    const auto* x = a.as_number();
    const auto* y = b.as_number();
    if (x && y) return *x == *y;
    return a == b;
}

// A vertical merge started by source_rows: row is the output row index, cell is the origin's index
// in that row, and span is the grid span a continuation must match.
struct OpenMerge {
    std::uint32_t row = 0;
    std::size_t cell = 0;
    std::uint32_t span = 1;
};

// A rowspan from model_rows, stored under every column it covers: row and column give its origin,
// and remaining counts the rows below that still need a continuation cell.
struct PendingSpan {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    std::uint32_t span = 1;
    std::uint32_t remaining = 0;
};

// A continuation has row_span 0 and no blocks, takes the table's anchor, and points back to its
// origin through merge_origin.
TableCell continuation_cell(const Anchor& table_anchor, std::uint32_t column, std::uint32_t span,
                            CellPosition origin) {
    TableCell cell;
    cell.anchor = table_anchor;
    cell.column = column;
    cell.grid_span = span;
    cell.row_span = 0;
    cell.vertical_merge = VerticalMerge::Continue;
    cell.merge_origin = origin;
    return cell;
}

class TableProjection {
  public:
    // record and anchor are held by reference, so both must outlive the projection; project_table
    // builds and runs it in one expression.
    TableProjection(WalkState& state, StoryWalkContext& context, const ValueMap& record,
                    const Anchor& anchor, std::uint64_t depth, ListCounters& counters)
        : state_(state),
          context_(context),
          record_(record),
          anchor_(anchor),
          depth_(depth),
          counters_(counters),
          rows_(map_elements(record, "rows")) {}

    // In the accepted view, rows with a tracked deletion are left out; in the original view, rows
    // with a tracked insertion are. excluded_ stays parallel to rows_.
    Block run() {
        const RevisionView view = state_.view();
        // The markup view shows both sides of a tracked change, and a table row cannot be
        // attributed to either, so any trIns or trDel refuses the whole table.
        if (view == RevisionView::Markup)
            for (const ValueMap* row : rows_)
                if (row_has_tracked_mark(*row, "trIns") || row_has_tracked_mark(*row, "trDel"))
                    return unsupported(
                        "Tracked row insertions and deletions cannot be attributed in the markup "
                        "view.");
        excluded_.reserve(rows_.size());
        bool any_excluded = false;
        for (const ValueMap* row : rows_) {
            const bool excluded =
                (view == RevisionView::Accepted && row_has_tracked_mark(*row, "trDel")) ||
                (view == RevisionView::Original && row_has_tracked_mark(*row, "trIns"));
            excluded_.push_back(excluded);
            any_excluded = any_excluded || excluded;
        }
        // This check runs before a grid is chosen, so a grid-altering change gives an unsupported
        // block even when the source layout would match.
        if (auto message = grid_changing_revision()) return unsupported(*message);

        const auto key = table_source_key(record_);
        const seed::TableLayout* grid = matching_grid(key);
        // The row builders skip excluded rows without moving open merges forward, which would put
        // origins and continuations out of step, so any vertical merge is refused once a row is
        // excluded.
        if (any_excluded) {
            state_.revision_content_excluded = true;
            if (has_vertical_merge(grid))
                return unsupported(
                    "Vertically merged cells cross tracked row changes, which this view cannot "
                    "reconstruct.");
        }
        // The length of the record's grid array is a lower bound on the column count, in case the
        // rows occupy fewer columns.
        std::uint32_t floor = 0;
        if (const Value* columns = find_present(record_, "grid"); columns && columns->as_array())
            floor = platform::saturate_cast<std::uint32_t>(columns->as_array()->size());
        TableData table;
        const std::uint32_t columns = grid ? source_rows(*grid, table) : model_rows(key, table);
        table.grid_columns = std::max(floor, columns);
        return Block{"", anchor_, TableBlock{std::move(table)}};
    }

  private:
    Block unsupported(std::string message) {
        return unsupported_revision_block(state_, anchor_, "w:tbl", std::move(message));
    }

    // In the accepted view, tracked row and cell property changes are not checked, and a cell
    // marker is tolerated only when its kind is "ins"; in every other view, any cell marker is
    // refused.
    std::optional<std::string> grid_changing_revision() const {
        const bool accepted = state_.view() == RevisionView::Accepted;
        for (const ValueMap* row : rows_) {
            const ValueMap* row_properties = map_entry(row, "trPr");
            if (!accepted && row_properties &&
                tracked_change_alters(*row_properties, "trPrChange",
                                      {"gridBefore", "gridAfter", "header"}))
                return "A tracked row property change alters the table's grid or header rows, "
                       "which this view cannot reconstruct.";
            for (const ValueMap* cell : map_elements(*row, "cells")) {
                const ValueMap* properties = map_entry(cell, "tcPr");
                if (const ValueMap* marker = map_entry(properties, "cellMarker")) {
                    const bool inserted = text_entry(*marker, "kind") == "ins";
                    if (!(inserted && accepted))
                        return "A tracked cell insertion, deletion or merge changes the table's "
                               "grid, which this view cannot reconstruct.";
                }
                if (!accepted && properties &&
                    tracked_change_alters(*properties, "tcPrChange", {"gridSpan", "vMerge"}))
                    return "A tracked cell property change alters the table's merges, which this "
                           "view cannot reconstruct.";
            }
        }
        return std::nullopt;
    }

    // A temporary source's grids take priority over the snapshot's; when neither exists, no grid
    // can match.
    const std::map<std::string, seed::TableLayout, std::less<>>* grids() const {
        if (context_.temporary_source) return &context_.temporary_source->table_grids;
        if (const SourceSnapshot* snapshot = state_.snapshot()) return &snapshot->table_grids;
        return nullptr;
    }

    // A grid matches only when it has as many rows as the record and, row by row, the model cells'
    // stories equal the stories of the source cells that have one, in order. Otherwise the model
    // path is used.
    const seed::TableLayout* matching_grid(const std::optional<std::string>& key) const {
        const auto* all = grids();
        if (!key || all == nullptr) return nullptr;
        const auto found = all->find(*key);
        if (found == all->end()) return nullptr;
        const seed::TableLayout& grid = found->second;
        if (grid.rows.size() != rows_.size()) return nullptr;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            std::vector<std::optional<std::string>> model;
            for (const ValueMap* cell : map_elements(*rows_[i], "cells"))
                model.push_back(text_entry(*cell, "story"));
            std::vector<std::optional<std::string>> source;
            for (const seed::CellLayout& cell : grid.rows[i].cells)
                if (cell.story) source.push_back(cell.story);
            if (model != source) return nullptr;
        }
        return &grid;
    }

    // With a grid, this looks at its vertical_merge flags; without one, a cell rowspan above 1
    // counts, whether stored as text or as a number.
    bool has_vertical_merge(const seed::TableLayout* grid) const {
        if (grid) {
            for (const auto& row : grid->rows)
                for (const auto& cell : row.cells)
                    if (cell.vertical_merge != seed::VerticalMerge::None) return true;
            return false;
        }
        for (const ValueMap* row : rows_)
            for (const ValueMap* cell : map_elements(*row, "cells")) {
                const ValueMap* properties = map_entry(cell, "tcPr");
                const Value* span = properties ? find_present(*properties, "rowspan") : nullptr;
                if (span == nullptr) continue;
                if (span->as_string()) {
                    if (value_number(span).value_or(0) > 1) return true;
                } else if (span->as_number() || span->as_integer()) {
                    if (value_number(span).value_or(0) > 1) return true;
                }
            }
        return false;
    }

    bool temporary_grids() const { return context_.temporary_source != nullptr; }

    // A cell without a story projects to no blocks.
    std::vector<Block> cell_blocks(const std::optional<std::string>& story, const Anchor& anchor) {
        if (!story) return {};
        return project_nested_story(state_, context_, *story, depth_, counters_, anchor);
    }

    // Falls back to the table's anchor when the cell has no story or its text exceeds the size
    // bound. It also falls back when the story has no paragraphs or its first paragraph id appears
    // more than once, since a repeated id cannot identify one paragraph.
    Anchor cell_anchor(const std::optional<std::string>& story) {
        if (!story) return anchor_;
        const auto text = context_.document->doc.story_text(*story);
        const std::uint64_t length = text ? text->len() : 0;
        if (length > state_.story_size_bound()) return anchor_;
        const auto views =
            context_.document->views.get(context_.document->doc, *story, ViewSide::Accepted);
        if (!views || views->all().empty()) return anchor_;
        const std::string& first = views->all().front().id;
        const auto same = std::ranges::count_if(
            views->all(), [&](const ParagraphView& p) { return p.id == first; });
        if (same > 1) return anchor_;
        return context_anchor(context_, Anchor{ParagraphAnchor{*story, first}});
    }

    // Oversized stories count as having content without being read, so the omission warning errs
    // toward being shown.
    bool continuation_has_content(const seed::CellLayout& cell) {
        if (cell.has_content) return true;
        if (!cell.story) return false;
        const auto text = context_.document->doc.story_text(*cell.story);
        const std::uint64_t length = text ? text->len() : 0;
        if (length > state_.story_size_bound()) return true;
        const auto views =
            context_.document->views.get(context_.document->doc, *cell.story, ViewSide::Accepted);
        if (!views) return false;
        return std::ranges::any_of(views->all(),
                                   [](const ParagraphView& p) { return !p.text.empty(); });
    }

    // row_index counts output rows rather than record rows, so excluded rows leave no gaps in
    // merge origins or diagnostics. Example: a cell restarting at column 2 in row 0 opens a merge.
    // A Continue cell at column 2 with the same span in row 1 raises the origin's row_span to 2. A
    // row 2 with no such cell closes it.
    std::uint32_t source_rows(const seed::TableLayout& grid, TableData& table) {
        std::map<std::uint32_t, OpenMerge> open;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (excluded_[i]) continue;
            if (state_.stopped) break;
            const auto row_index = static_cast<std::uint32_t>(table.rows.size());
            const seed::RowLayout& source = grid.rows[i];
            TableRow row;
            row.header = row_is_header(*rows_[i]);
            row.grid_before = source.grid_before;
            row.grid_after = source.grid_after;
            std::set<std::uint32_t> continued;
            for (const seed::CellLayout& cell : source.cells) {
                const std::uint32_t c = cell.column;
                const std::uint32_t s = cell.grid_span;
                const auto merge = open.find(c);
                // A continuation has to match both the column and the span of the open merge;
                // otherwise it falls through and is exported as an ordinary cell.
                if (merge != open.end() && merge->second.span == s &&
                    cell.vertical_merge == seed::VerticalMerge::Continue) {
                    continued.insert(c);
                    if (continuation_has_content(cell))
                        push_diagnostic(
                            state_, DiagnosticCode::MergeContinuationContentOmitted,
                            DiagnosticSeverity::Warning, anchor_,
                            fmt::format("The merged continuation cell at row {}, column {} holds "
                                        "content the export omits.",
                                        row_index, c));
                    const OpenMerge& origin = merge->second;
                    // The origin may sit in the row still being built, which is not yet in
                    // table.rows.
                    TableCell& origin_cell = origin.row == row_index
                                                 ? row.cells[origin.cell]
                                                 : table.rows[origin.row].cells[origin.cell];
                    ++origin_cell.row_span;
                    row.cells.push_back(continuation_cell(
                        anchor_, c, s, CellPosition{origin.row, origin_cell.column}));
                    continue;
                }
                if (cell.vertical_merge == seed::VerticalMerge::Continue)
                    push_diagnostic(
                        state_, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Warning,
                        anchor_,
                        fmt::format("The cell at row {}, column {} continues a vertical merge no "
                                    "cell above starts, so it is exported as a cell of its own.",
                                    row_index, c));
                TableCell out;
                out.anchor = cell_anchor(cell.story);
                out.blocks = cell_blocks(cell.story, out.anchor);
                const bool restart = cell.vertical_merge == seed::VerticalMerge::Restart;
                // A later restart in the same column replaces the earlier open merge.
                if (restart) open.insert_or_assign(c, OpenMerge{row_index, row.cells.size(), s});
                out.column = c;
                out.grid_span = s;
                out.row_span = 1;
                out.vertical_merge = restart ? VerticalMerge::Restart : VerticalMerge::None;
                // Cells drawn from a temporary source's grid carry no story reference.
                out.story = temporary_grids() ? std::nullopt : cell.story;
                row.cells.push_back(std::move(out));
            }
            // A merge survives only if it opened in this row or a cell in this row continued it;
            // any gap ends it.
            std::erase_if(open, [&](const auto& entry) {
                return entry.second.row != row_index && !continued.contains(entry.first);
            });
            table.rows.push_back(std::move(row));
        }
        return grid.grid_columns;
    }

    // Emits a continuation only when the cursor sits exactly on a pending span's start column and
    // rows remain. It decrements every pending entry the span covers and then steps past the span.
    // Example: a colspan 2, rowspan 3 cell at columns 0 to 1 leaves remaining 2 on both entries.
    // Rows 1 and 2 each get one continuation, and row 3 gets none.
    void emit_pending_continuations(std::map<std::uint32_t, PendingSpan>& pending,
                                    ColumnCursor& cursor, std::vector<TableCell>& cells) {
        while (true) {
            const std::uint32_t column = cursor.column();
            const auto found = pending.find(column);
            if (found == pending.end() || found->second.remaining == 0 ||
                found->second.column != column)
                return;
            const PendingSpan span = found->second;
            for (auto it = pending.lower_bound(column);
                 it != pending.end() && it->first < cursor.past(span.span); ++it)
                if (it->second.remaining > 0) --it->second.remaining;
            cells.push_back(
                continuation_cell(anchor_, column, span.span, CellPosition{span.row, column}));
            cursor.place(span.span);
            // If the saturating cursor cannot advance, the loop stops here rather than emitting
            // the same continuation forever.
            if (cursor.column() == column) return;
        }
    }

    // The warning is given only when a key and a snapshot exist, which means a source grid was
    // known but did not match.
    std::uint32_t model_rows(const std::optional<std::string>& key, TableData& table) {
        if (key && !temporary_grids() && state_.snapshot())
            push_diagnostic(state_, DiagnosticCode::ProvenanceUnavailable,
                            DiagnosticSeverity::Warning, anchor_,
                            "The table's rows or cells changed since it was read from the "
                            "package, so its grid comes from the editing model, which does not "
                            "keep every vertical merge or skipped grid column.");
        std::map<std::uint32_t, PendingSpan> pending;
        std::uint32_t columns = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (excluded_[i]) continue;
            if (state_.stopped) break;
            const auto row_index = static_cast<std::uint32_t>(table.rows.size());
            const ValueMap* formatting =
                map_entry(map_entry(rows_[i], "trPr"), "_originalFormatting");
            TableRow row;
            row.header = row_is_header(*rows_[i]);
            row.grid_before = grid_count(formatting, "gridBefore");
            row.grid_after = grid_count(formatting, "gridAfter");
            // The cursor starts after the row's gridBefore columns, so cells and pending spans use
            // table-wide column numbers.
            ColumnCursor cursor(row.grid_before);
            for (const ValueMap* cell : map_elements(*rows_[i], "cells")) {
                emit_pending_continuations(pending, cursor, row.cells);
                const std::uint32_t colspan = cell_span(*cell, "colspan");
                const std::uint32_t rowspan = cell_span(*cell, "rowspan");
                const auto story = text_entry(*cell, "story");
                TableCell out;
                out.anchor = cell_anchor(story);
                out.blocks = cell_blocks(story, out.anchor);
                const std::uint32_t start = cursor.place(colspan);
                // The span is stored under every column it covers, so a later row whose cursor
                // lands inside it finds an entry whose start differs and emits nothing there.
                if (rowspan > 1)
                    for (std::uint32_t c = start; c < cursor.column(); ++c)
                        pending.insert_or_assign(
                            c, PendingSpan{row_index, start, colspan, rowspan - 1});
                out.column = start;
                out.grid_span = colspan;
                out.row_span = rowspan;
                out.vertical_merge = rowspan > 1 ? VerticalMerge::Restart : VerticalMerge::None;
                out.story = temporary_grids() ? std::nullopt : story;
                row.cells.push_back(std::move(out));
            }
            // Trailing continuations after the last cell are emitted so that spans at the row's
            // right edge are kept.
            emit_pending_continuations(pending, cursor, row.cells);
            // The table width is the widest row, counting gridAfter, saturating at the 32-bit
            // limit.
            columns = std::max(columns, cursor.past(row.grid_after));
            table.rows.push_back(std::move(row));
        }
        return columns;
    }

    WalkState& state_;
    StoryWalkContext& context_;
    const ValueMap& record_;
    const Anchor& anchor_;
    std::uint64_t depth_;
    ListCounters& counters_;
    std::vector<const ValueMap*> rows_;
    // Parallel to rows_: true where the current view hides that row.
    std::vector<bool> excluded_;
};

}  // namespace

// A missing or non-numeric span counts as 1 and never drops below 1.
std::uint32_t cell_span(const ValueMap& cell, std::string_view key) {
    const ValueMap* properties = map_entry(&cell, "tcPr");
    return clamped_count(properties ? find_present(*properties, key) : nullptr, 1, 1);
}

// Missing gridBefore or gridAfter counts as 0 columns.
std::uint32_t grid_count(const ValueMap* formatting, std::string_view key) {
    return clamped_count(formatting ? find_present(*formatting, key) : nullptr, 0, 0);
}

// Returns true at the first change whose previousFormatting differs from the original formatting
// for any listed key. If the original lists the key, the presence and value on both sides must
// agree; otherwise any previous value for the key counts as a change. A change without
// previousFormatting is compared as an empty map.
bool tracked_change_alters(const ValueMap& properties, std::string_view change_key,
                           std::initializer_list<std::string_view> keys) {
    const Value* changes = find_present(properties, change_key);
    if (changes == nullptr || changes->as_array() == nullptr) return false;
    const ValueMap* original = map_entry(&properties, "_originalFormatting");
    static const ValueMap EMPTY;
    for (const Value& change : *changes->as_array()) {
        const ValueMap* previous =
            change.as_map() ? map_entry(change.as_map(), "previousFormatting") : nullptr;
        const ValueMap& before = previous ? *previous : EMPTY;
        for (std::string_view key : keys) {
            const Value* p = find_present(before, key);
            if (original && find_entry(*original, key) != nullptr) {
                const Value* o = find_present(*original, key);
                if ((p == nullptr) != (o == nullptr)) return true;
                if (p && o && !values_equal(*p, *o)) return true;
            } else if (p != nullptr) {
                return true;
            }
        }
    }
    return false;
}

Block project_table(WalkState& state, StoryWalkContext& context, const ValueMap& record,
                    const Anchor& table_anchor, std::uint64_t depth, ListCounters& counters) {
    return TableProjection(state, context, record, table_anchor, depth, counters).run();
}

// Depth grows by one for each nested story, and content beyond MAX_NESTING_DEPTH is dropped with a
// warning instead of recursing further.
std::vector<Block> project_nested_story(WalkState& state, StoryWalkContext& context,
                                        const std::string& story, std::uint64_t depth,
                                        ListCounters& counters, const Anchor& anchor) {
    const std::uint64_t nested_depth = depth + 1;
    if (nested_depth > MAX_NESTING_DEPTH) {
        push_diagnostic(state, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Warning,
                        anchor,
                        fmt::format("Content nested more than {} levels deep is not exported.",
                                    MAX_NESTING_DEPTH));
        return {};
    }
    // A paragraph anchor override takes priority over a story anchor override; the inherited
    // anchor is then used for every nested block.
    std::optional<Anchor> inherited = context.paragraph_anchor_override
                                          ? context.paragraph_anchor_override
                                          : context.story_anchor_override;
    StoryWalkRequest request{*context.document,
                             story,
                             context.source_part,
                             std::move(inherited),
                             context.temporary_source,
                             nested_depth,
                             counters,
                             false};
    std::vector<Block> blocks;
    // Diagnostics from nested blocks are queued on the shared state, and projected entries without
    // a block contribute only those diagnostics.
    for (ProjectedBlock& projected : project_story_blocks(state, request)) {
        for (Diagnostic& diagnostic : projected.diagnostics)
            state.pending_diagnostics.push_back(std::move(diagnostic));
        if (projected.block) blocks.push_back(std::move(*projected.block));
    }
    return blocks;
}

}  // namespace docx_edit::walk
