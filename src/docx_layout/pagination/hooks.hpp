#pragma once
// Tables in the flow: row by row across columns and pages, cut where the
// rows allow, header rows repeated, kept rows together; and floating tables
// placed at their frame position, beside or above the flow.

#include <expected>
#include <optional>

#include "docx_layout/input/block_extent.hpp"
#include "docx_layout/input/table_block.hpp"
#include "docx_layout/pagination/paginator.hpp"

namespace docx_layout::hooks {

// With `fixed_x` (the floating hook's own x) the fragments are floating and
// sit at that x; otherwise at the column's edge plus the table's offset.
std::expected<void, PaginationError> flow_table(const TableBlock& table, const TableExtent& measure,
                                                Paginator& paginator,
                                                std::optional<double> fixed_x);

std::expected<void, PaginationError> flow_floating_table(const TableBlock& table,
                                                         const TableExtent& measure,
                                                         Paginator& paginator,
                                                         double content_width);

}  // namespace docx_layout::hooks
