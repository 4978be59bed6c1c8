#pragma once
// `trPr` and `tcPr` into the model's row and cell formatting, for rows and
// cells of a story and of a table style. Insertion, deletion and merge
// marks and property changes are read with the table, not here.

#include <optional>

#include "docx_parse/model/table_formatting.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// The revision marks of a story row's `trPr` (`w:ins`, `w:del`) or cell's
// `tcPr` (`w:cellIns`, `w:cellDel`, `w:cellMerge`) that the table reads:
// the row's or cell's mark, and, when it was both inserted and deleted, its
// insertion beside the mark, which is then the deletion. The formatting
// readers keep every other mark (a second `w:ins`, a merge beside an
// insertion) as written.
struct StructuralMarks {
    const platform::xml::XmlElement* mark = nullptr;
    const platform::xml::XmlElement* insertion = nullptr;
};
StructuralMarks row_structural_marks(const platform::xml::XmlElement& trPr);
StructuralMarks cell_structural_marks(const platform::xml::XmlElement& tcPr);

std::optional<TableRowFormatting> read_row_properties(const platform::xml::XmlElement* trPr);
std::optional<TableRowFormatting> read_style_row_properties(const platform::xml::XmlElement* trPr);

std::optional<TableCellFormatting> read_cell_properties(const platform::xml::XmlElement* tcPr);
std::optional<TableCellFormatting> read_style_cell_properties(
    const platform::xml::XmlElement* tcPr);

}  // namespace docx_parse
