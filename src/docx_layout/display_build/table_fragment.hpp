#pragma once
// A placed table fragment drawn: the table's span grid rebuilt from its
// block and measure, the rows the fragment shows (repeated header rows
// first), change bars, every visible cell through the cell painter, the cut
// lines of a split table, and the table and content-control metadata on all
// of it. The cells' fills go down first, then their content, and the edges
// over both. paint_table_fragment is declared with the seams.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "docx_layout/display_build/border_lines.hpp"
#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/display_list/display_list.hpp"
#include "docx_layout/wire/block_in.hpp"
#include "docx_layout/wire/fragment_in.hpp"

namespace docx_layout {

// Every cell of the block in row order, placed on the grid: a cell moves
// right past columns a cell spanning down from an earlier row holds. Spans
// count only over rows and columns that exist, so a span of billions costs
// what the table's size does.
std::vector<CellGeometry> table_cell_geometry(const TableBlockIn& block,
                                              const std::vector<double>& column_widths);

struct TableGrid;

// The grid of a table and what every fragment needs from all its rows.
TableGrid table_grid(const TableBlockIn& block, const TableExtentIn& measure);

// The cells that cover `row`, in grid order: those spanning into it from
// an earlier row, then its own.
std::vector<CellGeometry> table_cells_covering(const TableGrid& grid, std::size_t row);

// One cell to paint in a fragment: its geometry, where its box starts
// (from the fragment's top) and how high it is.
struct TableCellSlot {
    std::size_t geometry = 0;
    double y = 0;
    double height = 0;
    bool first_segment = false;   // the cell's top edge belongs to this fragment
    bool keep_positions = false;  // false for a cell continued from an earlier fragment
};

// What every cell of one fragment shares.
struct TableFragmentShared {
    const TableFragmentIn& fragment;
    const TableBlockIn& block;
    const TableExtentIn& measure;
    const BuildContext& context;
    std::span<const CellGeometry> cells;
    // The indices of the cells spanning more than one row, when known: the
    // cells spanning into a fragment from above are looked for among them.
    const std::vector<std::size_t>* spanning = nullptr;
    std::string table_id;  // the block id's text
    BlockIdentity identity;
    std::uint64_t repeated_headers = 0;  // header rows repeated at the top
    std::uint64_t header_marking = 0;    // leading rows whose cells are header cells
    double header_height = 0;
    double visible_height = 0;
};

// The id text of a block id: a text as it is, any other value as compact JSON.
std::string table_id_text(const platform::json::Value& id);

// The slots of a fragment in painting order: cells spanning into it from
// above first, then the cells starting in each visible row.
std::vector<TableCellSlot> table_cell_slots(const TableFragmentShared& shared,
                                            const std::vector<double>& row_tops);

// The structural revision of a table, row or cell change: the author (empty
// when none), the date, and the revision id in decimal (empty when none).
StructuralRevision table_revision_mark(const RevisionInfoIn& info, StructuralRevisionScope scope,
                                       StructuralRevisionKind kind);

// A slot made ready to paint: the cell it shows, its box on the page, the
// band of the fragment it may paint in, and the record its primitives carry.
struct TableCellPaint {
    TableCellSlot slot;
    const CellGeometry* geometry = nullptr;
    const TableRowIn* row = nullptr;
    const TableCellIn* cell = nullptr;
    double x = 0, y = 0, width = 0, height = 0;
    double band_top = 0, band_bottom = 0;
    bool touches_left = false;  // the table's left side, or its right in a right-to-left table
    TableCellRef ref;
};

// A slot naming a cell the block does not hold throws std::logic_error.
TableCellPaint table_cell_paint(const TableFragmentShared& shared, const TableCellSlot& slot);

// A table is painted in three passes over its slots, so that no fill covers
// a rule: every cell's background and change strip, then every cell's
// content, then every cell's edges.
void paint_table_cell_fills(std::vector<Primitive>& primitives, const TableFragmentShared& shared,
                            const TableCellPaint& cell);
void paint_table_cell_edges(std::vector<Primitive>& primitives, const TableCellPaint& cell);
void paint_table_cell_content(std::vector<Primitive>& primitives, const TableFragmentShared& shared,
                              const TableCellPaint& cell);

}  // namespace docx_layout
