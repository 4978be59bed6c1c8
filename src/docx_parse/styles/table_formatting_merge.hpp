#pragma once
// Field-wise merges of table, row and cell formatting for table styles laid
// over their parents. Borders and shading merge colour by colour here,
// unlike paragraph and run formatting.

#include <optional>

#include "docx_parse/model/table_formatting.hpp"

namespace docx_parse {

std::optional<TableFormatting> merge_table_formatting(
    const std::optional<TableFormatting>& base, const std::optional<TableFormatting>& derived);
std::optional<TableRowFormatting> merge_table_row_formatting(
    const std::optional<TableRowFormatting>& base,
    const std::optional<TableRowFormatting>& derived);
std::optional<TableCellFormatting> merge_table_cell_formatting(
    const std::optional<TableCellFormatting>& base,
    const std::optional<TableCellFormatting>& derived);

// The same merges in place, with no copy of the base.
void merge_table_formatting_into(std::optional<TableFormatting>& base,
                                 const std::optional<TableFormatting>& derived);
void merge_table_row_formatting_into(std::optional<TableRowFormatting>& base,
                                     const std::optional<TableRowFormatting>& derived);
void merge_table_cell_formatting_into(std::optional<TableCellFormatting>& base,
                                      const std::optional<TableCellFormatting>& derived);

}  // namespace docx_parse
