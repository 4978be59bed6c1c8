#pragma once
// Table, row and cell formatting as a table or a table style states it.
// Measures stay in the unit written: twips for "dxa", the number of `w:w`
// for "pct" (fiftieths of a percent, or whole percent with a '%').

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/borders.hpp"
#include "docx_parse/model/color.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "platform/core/boxed.hpp"
#include "platform/core/open_name.hpp"

namespace docx_parse {

struct TableMeasurement {
    double value = 0;
    std::string type = "dxa";  // "dxa", "pct", "auto" or "nil" on the document side
    // The width as written when `value` does not say it the way a save
    // writes it ("50%", "1in", "720.0"); a save writes it back while it
    // still reads as `value`.
    platform::Boxed<std::string> written;  // rare: boxed, as every cell has a width

    bool operator==(const TableMeasurement&) const = default;
};

// `left`/`right` and `start`/`end` are kept side by side.
struct CellMargins {
    std::optional<TableMeasurement> top;
    std::optional<TableMeasurement> bottom;
    std::optional<TableMeasurement> left;
    std::optional<TableMeasurement> right;
    std::optional<TableMeasurement> start;
    std::optional<TableMeasurement> end;

    bool operator==(const CellMargins&) const = default;
};

// Which conditional formats of the table style apply.
struct TableLook {
    std::optional<bool> firstColumn;
    std::optional<bool> firstRow;
    std::optional<bool> lastColumn;
    std::optional<bool> lastRow;
    std::optional<bool> noHBand;
    std::optional<bool> noVBand;
    std::optional<std::string> value;  // at most 8 characters of `w:val`
    // The flags ("firstRow", ...) known only from `value`'s bits, which the
    // element did not write as attributes: a save leaves them to the value.
    std::optional<std::vector<std::string>> impliedFlags;

    bool operator==(const TableLook&) const = default;
};

// Position of a floating table; distances in twips.
struct FloatingTableProperties {
    std::optional<std::string> horzAnchor;  // "margin", "page" or "text"
    std::optional<std::string> vertAnchor;
    std::optional<double> tblpX;
    std::optional<std::string> tblpXSpec;
    std::optional<double> tblpY;
    std::optional<std::string> tblpYSpec;
    std::optional<double> topFromText;
    std::optional<double> bottomFromText;
    std::optional<double> leftFromText;
    std::optional<double> rightFromText;

    bool operator==(const FloatingTableProperties&) const = default;
};

// The conditional formats of the table style a row or cell belongs to.
struct ConditionalFormatStyle {
    std::optional<bool> firstRow;
    std::optional<bool> lastRow;
    std::optional<bool> firstColumn;
    std::optional<bool> lastColumn;
    std::optional<bool> oddHBand;
    std::optional<bool> evenHBand;
    std::optional<bool> oddVBand;
    std::optional<bool> evenVBand;
    std::optional<bool> nwCell;
    std::optional<bool> neCell;
    std::optional<bool> swCell;
    std::optional<bool> seCell;

    // Attributes of the element that this record does not take, as written.
    std::vector<RawAttribute> extraAttributes;
    bool operator==(const ConditionalFormatStyle&) const = default;
};

struct TableFormatting {
    std::optional<TableMeasurement> width;
    std::optional<std::string> justification;  // "left", "center" or "right"
    std::optional<TableMeasurement> cellSpacing;
    std::optional<TableMeasurement> indent;
    platform::Boxed<Borders> borders;
    platform::Boxed<CellMargins> cellMargins;
    std::optional<std::string> layout;   // "fixed" or "autofit"
    std::optional<std::string> styleId;  // never empty
    platform::Boxed<TableLook> look;
    platform::Boxed<ShadingProperties> shading;
    std::optional<std::string> overlap;  // "never" or "overlap"
    platform::Boxed<FloatingTableProperties> floating;
    std::optional<bool> bidi;
    std::optional<double> styleRowBandSize;
    std::optional<double> styleColBandSize;

    // Children of the element that this record does not take, as written.
    platform::Boxed<std::vector<std::string>> extraElements;
    // Attributes of its children that the record does not hold as written
    // (an on/off word other than the writer's).
    platform::Boxed<std::vector<KeptAttributes>> keptAttributes;
    bool operator==(const TableFormatting&) const = default;
};

struct TableRowFormatting {
    std::optional<TableMeasurement> height;
    std::optional<std::string> heightRule;
    std::optional<bool> header;
    std::optional<bool> cantSplit;
    std::optional<std::string> justification;
    std::optional<bool> hidden;
    platform::Boxed<ConditionalFormatStyle> conditionalFormat;
    std::optional<double> gridBefore;
    std::optional<double> gridAfter;
    std::optional<TableMeasurement> widthBefore;
    std::optional<TableMeasurement> widthAfter;

    // Children of the element that this record does not take, as written.
    platform::Boxed<std::vector<std::string>> extraElements;
    // The list's own attributes, as written.
    platform::Boxed<std::vector<KeptAttributes>> keptAttributes;
    bool operator==(const TableRowFormatting&) const = default;
};

// Where a cell's content sits between its top and bottom (w:vAlign). A
// document gives one of these words or none; a model read from JSON may hold
// any other word, which is kept as written.
enum class CellVerticalAlign : std::uint8_t { Top, Center, Bottom };
inline constexpr std::array<std::string_view, 3> CELL_VERTICAL_ALIGN_NAMES{"top", "center",
                                                                           "bottom"};
using CellVerticalAlignName = platform::OpenName<CellVerticalAlign, CELL_VERTICAL_ALIGN_NAMES>;

struct TableCellFormatting {
    std::optional<TableMeasurement> width;
    platform::Boxed<Borders> borders;
    platform::Boxed<CellMargins> margins;
    platform::Boxed<ShadingProperties> shading;
    std::optional<CellVerticalAlignName> verticalAlign;
    std::optional<std::string> textDirection;
    std::optional<double> gridSpan;
    std::optional<std::string> vMerge;  // "restart" or "continue"
    std::optional<bool> fitText;
    std::optional<bool> noWrap;
    std::optional<bool> hideMark;
    platform::Boxed<ConditionalFormatStyle> conditionalFormat;

    // Children of the element that this record does not take, as written.
    platform::Boxed<std::vector<std::string>> extraElements;
    // The list's own attributes, as written.
    platform::Boxed<std::vector<KeptAttributes>> keptAttributes;
    bool operator==(const TableCellFormatting&) const = default;
};

}  // namespace docx_parse
