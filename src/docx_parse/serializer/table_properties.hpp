#pragma once
// `w:tblPr`, `w:trPr` and `w:tcPr` from the table, row and cell formatting,
// with the tracked structural change and the first property change of each.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/table.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

std::string write_table_properties(const TableFormatting* formatting,
                                   const std::vector<TablePropertyChange>* changes);
std::string write_row_properties(const TableRowFormatting* formatting,
                                 const std::vector<TableRowPropertyChange>* changes,
                                 const TableStructuralChangeInfo* structural_change);
std::string write_cell_properties(const TableCellFormatting* formatting,
                                  const std::vector<TableCellPropertyChange>* changes,
                                  const TableStructuralChangeInfo* structural_change);

// Twelve digits, one per flag, or nothing when no flag is set.
std::string write_conditional_format(const std::optional<ConditionalFormatStyle>& format);

}  // namespace docx_parse::serializer
