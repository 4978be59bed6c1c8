#pragma once
// `trPr` and `tcPr` into the model's row and cell formatting, for rows and
// cells of a story and of a table style. Insertion, deletion and merge
// marks and property changes are read with the table, not here.

#include <optional>

#include "docx_parse/model/table_formatting.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

std::optional<TableRowFormatting> read_row_properties(const platform::xml::XmlElement* trPr);
std::optional<TableRowFormatting> read_style_row_properties(const platform::xml::XmlElement* trPr);

std::optional<TableCellFormatting> read_cell_properties(const platform::xml::XmlElement* tcPr);
std::optional<TableCellFormatting> read_style_cell_properties(
    const platform::xml::XmlElement* tcPr);

}  // namespace docx_parse
