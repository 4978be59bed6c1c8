#pragma once
// Column balancing: before a section of several columns is flowed, the
// bottom of the region where it starts is lowered to the height that splits
// its content evenly over the columns, at a place where a column may end.

#include <cstddef>
#include <vector>

#include "docx_layout/input/measured_block.hpp"
#include "docx_layout/pagination/paginator.hpp"

namespace docx_layout::column_balancing {

// Blocks [start, end) of the section about to be flowed.
void balance_columns(const std::vector<MeasuredBlock>& blocks, std::size_t start, std::size_t end,
                     Paginator& paginator);

}  // namespace docx_layout::column_balancing
