#pragma once
// `tblPr` into the model's table formatting, and the small table records
// the row and cell readers share (measures, margins, shading, conditional
// formats). Document tables and table styles read the same element with
// different rules, so each has its own reader. None of them fails.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "docx_parse/model/table_formatting.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// A table in a story.
std::optional<TableFormatting> read_table_properties(const platform::xml::XmlElement* tblPr);
// A table style, or one of its conditional blocks.
std::optional<TableFormatting> read_style_table_properties(const platform::xml::XmlElement* tblPr);

// A width's `w:w` as its type reads it: a percentage ("50%") in fiftieths
// of a percent under "pct", a universal measure ("1in") in twips, any other
// text by its leading number.
std::optional<double> read_table_width(std::string_view text, std::string_view type);

// Absent exactly when the element is; a missing or unreadable `w:w` is 0,
// an unknown `w:type` is "dxa".
std::optional<TableMeasurement> read_table_measurement(const platform::xml::XmlElement* element);
// The stricter style rule: only with a number in `w:w` and a non-empty
// `w:type`, which is kept as written.
std::optional<TableMeasurement> read_style_table_measurement(
    const platform::xml::XmlElement* element);

// A table grid's columns as a table records them: the widths in twips (0
// for a column without one) and the columns written without a width; no
// widths when none is greater than 0.
struct GridColumns {
    std::optional<std::vector<double>> widths;
    std::vector<std::uint32_t> without_width;

    bool operator==(const GridColumns&) const = default;
};
GridColumns read_grid_columns(const platform::xml::XmlElement& grid);

// Whether the grid says more than its columns' widths in twips (a width
// with a unit, a tracked change of the grid, attributes or children the
// record has no field for): it is then kept as written.
bool grid_says_more(const platform::xml::XmlElement& grid);

std::optional<CellMargins> read_cell_margins(const platform::xml::XmlElement* margins);
std::optional<CellMargins> read_style_cell_margins(const platform::xml::XmlElement* margins);

// The `shd` of a document table or cell: a theme fill replaces an RGB fill.
std::optional<ShadingProperties> read_table_shading(const platform::xml::XmlElement* shd);

std::optional<ConditionalFormatStyle> read_conditional_format(
    const platform::xml::XmlElement* cnfStyle);
// Whether a save writes a row's or cell's conditional format from its
// record: one with a place set or an attribute kept; every place clear and
// nothing else says nothing it would write.
bool conditional_format_written(const std::optional<ConditionalFormatStyle>& format);

}  // namespace docx_parse
