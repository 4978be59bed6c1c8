#pragma once
// What blocks drawn in many fragments remember between them, for one
// display-list build. A table split over many pages rebuilds the same grid
// for every fragment: it is made once. A row taller than a page shows its
// cells in one band per page, and a cell's content is laid out the same way
// every time, only moved. The first time a cell is drawn cut, the content's
// block positions and the vertical reach of each of its blocks and of each
// line of its paragraphs are kept, from the content's top; later fragments
// draw only the blocks and lines that can reach their band, so each
// fragment costs what it shows. The clip pass still decides what stays:
// the kept reach only has to hold within a margin.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docx_layout/display_build/border_lines.hpp"
#include "docx_layout/display_build/line_items.hpp"
#include "docx_layout/display_list/primitive.hpp"
#include "docx_layout/wire/block_in.hpp"

namespace docx_layout {

// The vertical stretch some primitives cover; empty until one is added.
struct VerticalReach {
    double top = std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    void add(std::span<const Primitive> primitives);
    void add(const VerticalReach& other);
};

// Items i whose reach, moved down by `y`, may meet [band_top, band_bottom]:
// those in the returned range [first, last). The items outside it surely
// miss the band by more than a rounding or a pixel snap.
class ReachIndex {
  public:
    ReachIndex() = default;
    explicit ReachIndex(const std::vector<VerticalReach>& reaches);
    std::pair<std::size_t, std::size_t> meeting(double y, double band_top,
                                                double band_bottom) const;

  private:
    std::vector<double> lowest_so_far_;    // the largest bottom of items 0..i
    std::vector<double> highest_from_;     // the smallest top of items i..n-1
};

// One paragraph of the cell, as its full drawing walked it.
struct RememberedLines {
    std::vector<double> tops;  // line j's top before its float skip, from the paragraph's top
    std::vector<RunTextCursor> cursors;  // the walk along the runs' text before line j
    ReachIndex reach;                    // the lines' primitives, from the paragraph's top
    double height = 0;                   // the lines' heights summed
    bool rtl = false;
};

struct RememberedCell {
    double content_width = 0;  // what the content was laid out at
    std::vector<double> block_ys;
    double content_height = 0;
    bool floating_pictures = false;
    bool recorded = false;  // reaches kept: false until a full drawing at this width
    // Blocks drawn the same on every page (no page fields): only they are
    // left out when they miss the band; the others are always drawn.
    std::vector<bool> steady;
    std::vector<std::size_t> unsteady;  // the others' indices, in order
    ReachIndex blocks;  // the steady blocks' primitives, from the content's top
    std::vector<std::optional<RememberedLines>> lines;  // per block, for steady paragraphs
};

// A table's grid and what every fragment of it needs from all its rows.
struct TableGrid {
    std::vector<CellGeometry> cells;     // in row order
    std::vector<std::size_t> spanning;   // the cells spanning more than one row, in order
    std::vector<double> row_tops;        // rounded, one more than the measured rows
    std::uint64_t header_rows = 0;       // leading rows marked as headers
    std::optional<StructuralRevisionKind> whole_change;  // every row's change, when one
};

class FragmentMemory {
  public:
    // The cell's memory, made empty the first time.
    RememberedCell& cell(const TableCellIn& cell, bool& made);
    // The table's grid, made by `make` the first time.
    template <class Make>
    const TableGrid& grid(const TableBlockIn& table, Make&& make) {
        const auto found = grids_.find(&table);
        if (found != grids_.end()) return found->second;
        return grids_.emplace(&table, make()).first->second;
    }

  private:
    std::unordered_map<const TableCellIn*, RememberedCell> cells_;
    std::unordered_map<const TableBlockIn*, TableGrid> grids_;
};

}  // namespace docx_layout
