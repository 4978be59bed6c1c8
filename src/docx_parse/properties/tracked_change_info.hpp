#pragma once
// Revision stamps, and the tracked changes of run, paragraph, table, row and
// cell formatting: the properties before the change next to a copy of
// those after it.

#include <optional>
#include <vector>

#include "docx_parse/model/tracked_change.hpp"
#include "ooxml_drawingml/theme/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

TrackedChangeInfo read_tracked_change_info(const platform::xml::XmlElement& change);

std::optional<RunPropertyChange> read_run_property_change(
    const platform::xml::XmlElement& change, const ooxml_drawingml::Theme* theme,
    const std::optional<TextFormatting>& current);

std::optional<ParagraphPropertyChange> read_paragraph_property_change(
    const platform::xml::XmlElement& change, const ooxml_drawingml::Theme* theme,
    const std::optional<ParagraphFormatting>& current);

// Every `tblPrChange` child of the table's `tblPr`; absent, never empty,
// when none yields a record.
std::optional<std::vector<TablePropertyChange>> read_table_property_changes(
    const platform::xml::XmlElement* tblPr, const std::optional<TableFormatting>& current);

std::optional<TableRowPropertyChange> read_row_property_change(
    const platform::xml::XmlElement& change, const std::optional<TableRowFormatting>& current);

std::optional<TableCellPropertyChange> read_cell_property_change(
    const platform::xml::XmlElement& change, const std::optional<TableCellFormatting>& current);

}  // namespace docx_parse
