#pragma once
// `w:tblPr`, `w:trPr` and `w:tcPr` from the table, row and cell formatting,
// with the tracked structural change and the first property change of each.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/table.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

// Each element, or nothing when it would be empty; the forms with `out`
// append to it. `insertion` is that of a row or cell also marked deleted.
CheckResult write_table_properties(const TableFormatting* formatting,
                                   const std::vector<TablePropertyChange>* changes,
                                   std::string& out);
CheckResult write_row_properties(const TableRowFormatting* formatting,
                                 const std::vector<TableRowPropertyChange>* changes,
                                 const TableStructuralChangeInfo* structural_change,
                                 const TrackedChangeInfo* insertion, std::string& out);
CheckResult write_cell_properties(const TableCellFormatting* formatting,
                                  const std::vector<TableCellPropertyChange>* changes,
                                  const TableStructuralChangeInfo* structural_change,
                                  const TrackedChangeInfo* insertion, std::string& out);
WriteResult write_table_properties(const TableFormatting* formatting,
                                   const std::vector<TablePropertyChange>* changes);
WriteResult write_row_properties(const TableRowFormatting* formatting,
                                 const std::vector<TableRowPropertyChange>* changes,
                                 const TableStructuralChangeInfo* structural_change,
                                 const TrackedChangeInfo* insertion = nullptr);
WriteResult write_cell_properties(const TableCellFormatting* formatting,
                                  const std::vector<TableCellPropertyChange>* changes,
                                  const TableStructuralChangeInfo* structural_change,
                                 const TrackedChangeInfo* insertion = nullptr);

// Twelve digits, one per flag, and the attributes kept as written; nothing
// when no flag is set and no attribute was kept.
std::string write_conditional_format(const std::optional<ConditionalFormatStyle>& format);

}  // namespace docx_parse::serializer
