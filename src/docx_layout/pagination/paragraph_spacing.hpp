#pragma once
// Contextual spacing: between neighbouring paragraphs of one style, a
// paragraph that asks for it loses its space after, and the next one its
// space before. Runs once before layout and changes the blocks in place, so
// the flow and the display-list build see the same spacing.

#include <vector>

#include "docx_layout/input/layout_block.hpp"
#include "docx_layout/input/measured_block.hpp"

namespace docx_layout::paragraph_spacing {

void adjust_pair(LayoutBlock& first, LayoutBlock& second);
// A table cell's blocks, nested tables included.
void adjust_blocks(std::vector<LayoutBlock>& blocks);
// The measured list: every neighbouring pair first, then the tables' cells.
void adjust_measured(std::vector<MeasuredBlock>& blocks);

}  // namespace docx_layout::paragraph_spacing
