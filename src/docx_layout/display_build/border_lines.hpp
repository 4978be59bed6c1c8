#pragma once
// Border edges as line primitives: the display list's border styles and
// their dash patterns, a table cell's edge clipped to the rows a fragment
// shows, the cut lines where a table breaks across pages or columns, and
// one side of a text box's outline. Paragraph edges and the style names are
// declared with the seams the paragraph painter calls.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

// One laid-out cell of a table fragment, as the table painter records it.
struct CellGeometry {
    std::size_t row = 0;         // the first row the cell occupies
    std::size_t cell_index = 0;  // its place in that row's cells
    std::uint64_t column = 0;    // its grid column
    std::uint64_t col_span = 1;
    std::uint64_t row_span = 1;
    double x = 0;  // from the fragment's origin
    double width = 0;
};

// Drawn as nothing: style "none" or "nil", or width 0.
bool border_edge_hidden(const BorderEdgeIn& edge);

// The pattern for `style` at `width` px, never thinner than a 1 px line's;
// none for styles drawn without dashes.
std::optional<std::vector<DisplayNumber>> dash_pattern_for(BorderLineStyle style, double width);

// At most one line: none for a "none" or "nil" edge, or one of width 0.
// A vertical edge is cut to the band [band_top, band_bottom], a horizontal
// one outside it dropped.
void push_cell_border_edge(const BorderEdgeIn& edge, double x1, double y1, double x2, double y2,
                           double band_top, double band_bottom, const TableCellRef& cell,
                           std::vector<Primitive>& primitives);

// One line per cell touching `row` at a table's break: its bottom edge
// when `at_bottom`, else its top edge. With `only_spanning`, only cells that
// continue across the break. Geometry naming a cell the rows lack is a
// broken invariant of the caller, and throws.
void push_table_cut_lines(std::span<const CellGeometry> cells, std::span<const TableRowIn> rows,
                          double origin_x, double origin_y, std::string_view table_id,
                          std::size_t row, bool at_bottom, bool only_spanning, double y,
                          std::vector<Primitive>& primitives);

// Always one line; the caller skips outlines that are not drawn.
void push_box_border_line(std::optional<std::string_view> dash, double width,
                          std::string_view color, double x1, double y1, double x2, double y2,
                          std::vector<Primitive>& primitives);

}  // namespace docx_layout
