#pragma once
// Content nested in a table cell fitted to the cell: what falls wholly
// outside the rows the fragment shows is removed, the rest is marked with
// its cell and loses its positions in a continued cell; and the pictures
// floating in the cell's paragraphs, behind or in front of its text.
// cell_content_post_pass is declared with the seams.

#include <span>
#include <utility>
#include <vector>

#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/display_list/display_list.hpp"
#include "docx_layout/wire/block_in.hpp"

namespace docx_layout {

// The top and bottom a primitive covers, as the cell's clip band sees it.
std::pair<double, double> primitive_vertical_extent(const Primitive& primitive);

// Removes the primitives from `from` on that fall wholly outside [top,
// bottom], as the clip pass of the cell's content does.
void drop_cell_content_outside(std::vector<Primitive>& primitives, std::size_t from, double top,
                               double bottom);

enum class CellPicturePass : std::uint8_t { Behind, Front };

struct CellFloatingPictures {
    std::span<const BlockIn> blocks;
    std::span<const MeasureIn> measures;
    const BlockIdentity& identity;  // the table's
    double x = 0, y = 0;            // the content's origin
    double width = 0;
    double clip_top = 0, clip_bottom = 0;
    const TableCellRef& cell;
    bool keep_positions = false;
};

void paint_cell_floating_pictures(std::vector<Primitive>& primitives,
                                  const CellFloatingPictures& pictures, CellPicturePass pass);

// Whether any paragraph of the blocks holds a floating picture, which the
// passes above draw.
bool cell_has_floating_pictures(std::span<const BlockIn> blocks);

}  // namespace docx_layout
