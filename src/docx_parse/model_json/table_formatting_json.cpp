/*
 * Defines the codecs for table-level, row-level and cell-level formatting and for the small
 * records those three share. TABLE_MEASUREMENT is the building block: cell margins hold six of it,
 * and the table, row and cell records use it for widths, spacing, indents and heights.
 * CONDITIONAL_FORMAT_STYLE is shared by rows and cells. Borders, shading, raw attributes and kept
 * attributes come from the included borders, colour and change-stamp codecs. In each record of
 * this file, the entries chained with extension() are listed last: written, impliedFlags,
 * extraAttributes, extraElements and keptAttributes.
 */
#include "docx_parse/model_json/table_formatting_json.hpp"

#include "docx_parse/model_json/change_stamps_json.hpp"

#include "docx_parse/model_json/borders_json.hpp"
#include "docx_parse/model_json/color_json.hpp"
#include "platform/json/open_name_codec.hpp"

namespace docx_parse {

namespace json = platform::json;

using Measure = TableMeasurement;
// Used for every width, spacing, indent, margin side and row height below, so changing its keys
// changes all of them at once. value is a number, type a text, and written the only extension
// entry.
constinit const json::RecordCodec<Measure, 3> TABLE_MEASUREMENT = json::record<Measure>(
    "TableMeasurement", json::field<&Measure::value>("value", json::F64),
    json::field<&Measure::type>("type", json::STR),
    json::field<&Measure::written>("written", json::STR).extension());

using Margins = CellMargins;
// start and end are separate slots beside left and right, so all six sides are kept under their
// own keys, each as a full measurement.
constinit const json::RecordCodec<Margins, 6> CELL_MARGINS =
    json::record<Margins>("CellMargins", json::field<&Margins::top>("top", TABLE_MEASUREMENT),
                          json::field<&Margins::bottom>("bottom", TABLE_MEASUREMENT),
                          json::field<&Margins::left>("left", TABLE_MEASUREMENT),
                          json::field<&Margins::right>("right", TABLE_MEASUREMENT),
                          json::field<&Margins::start>("start", TABLE_MEASUREMENT),
                          json::field<&Margins::end>("end", TABLE_MEASUREMENT));

// The six flags and the value text are independent entries with their own keys. impliedFlags is
// the only extension entry.
constinit const json::RecordCodec<TableLook, 8> TABLE_LOOK = json::record<TableLook>(
    "TableLook", json::field<&TableLook::firstColumn>("firstColumn", json::BOOL),
    json::field<&TableLook::firstRow>("firstRow", json::BOOL),
    json::field<&TableLook::lastColumn>("lastColumn", json::BOOL),
    json::field<&TableLook::lastRow>("lastRow", json::BOOL),
    json::field<&TableLook::noHBand>("noHBand", json::BOOL),
    json::field<&TableLook::noVBand>("noVBand", json::BOOL),
    json::field<&TableLook::value>("value", json::STR),
    json::field<&TableLook::impliedFlags>("impliedFlags", json::STR).extension());

using ConditionalStyle = ConditionalFormatStyle;
// Twelve flags (first and last row and column, odd and even bands both ways, and the four corner
// cells) plus extraAttributes. This one codec serves both TABLE_ROW_FORMATTING and
// TABLE_CELL_FORMATTING below, so rows and cells carry identical keys for it.
constinit const json::RecordCodec<ConditionalStyle, 13> CONDITIONAL_FORMAT_STYLE =
    json::record<ConditionalStyle>(
        "ConditionalFormatStyle", json::field<&ConditionalStyle::firstRow>("firstRow", json::BOOL),
        json::field<&ConditionalStyle::lastRow>("lastRow", json::BOOL),
        json::field<&ConditionalStyle::firstColumn>("firstColumn", json::BOOL),
        json::field<&ConditionalStyle::lastColumn>("lastColumn", json::BOOL),
        json::field<&ConditionalStyle::oddHBand>("oddHBand", json::BOOL),
        json::field<&ConditionalStyle::evenHBand>("evenHBand", json::BOOL),
        json::field<&ConditionalStyle::oddVBand>("oddVBand", json::BOOL),
        json::field<&ConditionalStyle::evenVBand>("evenVBand", json::BOOL),
        json::field<&ConditionalStyle::nwCell>("nwCell", json::BOOL),
        json::field<&ConditionalStyle::neCell>("neCell", json::BOOL),
        json::field<&ConditionalStyle::swCell>("swCell", json::BOOL),
        json::field<&ConditionalStyle::seCell>("seCell", json::BOOL),
        json::field<&ConditionalStyle::extraAttributes>("extraAttributes", RAW_ATTRIBUTE)
            .extension());

using Floating = FloatingTableProperties;
// Anchors and the X and Y spec values are texts, while the offsets and the four distances from
// text are F64 numbers. tblpX and tblpXSpec are separate keys, as are tblpY and tblpYSpec.
constinit const json::RecordCodec<Floating, 10> FLOATING_TABLE_PROPERTIES = json::record<Floating>(
    "FloatingTableProperties", json::field<&Floating::horzAnchor>("horzAnchor", json::STR),
    json::field<&Floating::vertAnchor>("vertAnchor", json::STR),
    json::field<&Floating::tblpX>("tblpX", json::F64),
    json::field<&Floating::tblpXSpec>("tblpXSpec", json::STR),
    json::field<&Floating::tblpY>("tblpY", json::F64),
    json::field<&Floating::tblpYSpec>("tblpYSpec", json::STR),
    json::field<&Floating::topFromText>("topFromText", json::F64),
    json::field<&Floating::bottomFromText>("bottomFromText", json::F64),
    json::field<&Floating::leftFromText>("leftFromText", json::F64),
    json::field<&Floating::rightFromText>("rightFromText", json::F64));

using TableFmt = TableFormatting;
// Seventeen entries: fifteen plain ones followed by the two extension entries. It nests
// TABLE_MEASUREMENT three times (width, cellSpacing and indent), plus CELL_MARGINS, TABLE_LOOK and
// FLOATING_TABLE_PROPERTIES from above. Style definitions and table style overrides use this same
// codec for tblPr.
constinit const json::RecordCodec<TableFmt, 17> TABLE_FORMATTING = json::record<TableFmt>(
    "TableFormatting", json::field<&TableFmt::width>("width", TABLE_MEASUREMENT),
    json::field<&TableFmt::justification>("justification", json::STR),
    json::field<&TableFmt::cellSpacing>("cellSpacing", TABLE_MEASUREMENT),
    json::field<&TableFmt::indent>("indent", TABLE_MEASUREMENT),
    json::field<&TableFmt::borders>("borders", BORDERS),
    json::field<&TableFmt::cellMargins>("cellMargins", CELL_MARGINS),
    json::field<&TableFmt::layout>("layout", json::STR),
    json::field<&TableFmt::styleId>("styleId", json::STR),
    json::field<&TableFmt::look>("look", TABLE_LOOK),
    json::field<&TableFmt::shading>("shading", SHADING_PROPERTIES),
    json::field<&TableFmt::overlap>("overlap", json::STR),
    json::field<&TableFmt::floating>("floating", FLOATING_TABLE_PROPERTIES),
    json::field<&TableFmt::bidi>("bidi", json::BOOL),
    json::field<&TableFmt::styleRowBandSize>("styleRowBandSize", json::F64),
    json::field<&TableFmt::styleColBandSize>("styleColBandSize", json::F64),
    json::field<&TableFmt::extraElements>("extraElements", json::STR).extension(),
    json::field<&TableFmt::keptAttributes>("keptAttributes", KEPT_ATTRIBUTES).extension());

using RowFormat = TableRowFormatting;
// gridBefore and gridAfter are plain F64 numbers, unlike widthBefore and widthAfter, which are
// full TABLE_MEASUREMENT records. heightRule sits beside height as a separate text.
constinit const json::RecordCodec<RowFormat, 13> TABLE_ROW_FORMATTING = json::record<RowFormat>(
    "TableRowFormatting", json::field<&RowFormat::height>("height", TABLE_MEASUREMENT),
    json::field<&RowFormat::heightRule>("heightRule", json::STR),
    json::field<&RowFormat::header>("header", json::BOOL),
    json::field<&RowFormat::cantSplit>("cantSplit", json::BOOL),
    json::field<&RowFormat::justification>("justification", json::STR),
    json::field<&RowFormat::hidden>("hidden", json::BOOL),
    json::field<&RowFormat::conditionalFormat>("conditionalFormat", CONDITIONAL_FORMAT_STYLE),
    json::field<&RowFormat::gridBefore>("gridBefore", json::F64),
    json::field<&RowFormat::gridAfter>("gridAfter", json::F64),
    json::field<&RowFormat::widthBefore>("widthBefore", TABLE_MEASUREMENT),
    json::field<&RowFormat::widthAfter>("widthAfter", TABLE_MEASUREMENT),
    json::field<&RowFormat::extraElements>("extraElements", json::STR).extension(),
    json::field<&RowFormat::keptAttributes>("keptAttributes", KEPT_ATTRIBUTES).extension());

namespace {
// Kept in an unnamed namespace and not declared in the header, so only this file's cell codec can
// use it. It is the one field in these records given an open-name codec rather than json::STR, and
// it must stay above TABLE_CELL_FORMATTING, which names it.
constinit const json::OpenNameCodec<CellVerticalAlignName> CELL_VERTICAL_ALIGN;
}  // namespace

using CellFormat = TableCellFormatting;
// vMerge is kept as a text and gridSpan as an F64 number. margins uses the same CELL_MARGINS
// record as the table-wide cellMargins.
constinit const json::RecordCodec<CellFormat, 14> TABLE_CELL_FORMATTING = json::record<CellFormat>(
    "TableCellFormatting", json::field<&CellFormat::width>("width", TABLE_MEASUREMENT),
    json::field<&CellFormat::borders>("borders", BORDERS),
    json::field<&CellFormat::margins>("margins", CELL_MARGINS),
    json::field<&CellFormat::shading>("shading", SHADING_PROPERTIES),
    json::field<&CellFormat::verticalAlign>("verticalAlign", CELL_VERTICAL_ALIGN),
    json::field<&CellFormat::textDirection>("textDirection", json::STR),
    json::field<&CellFormat::gridSpan>("gridSpan", json::F64),
    json::field<&CellFormat::vMerge>("vMerge", json::STR),
    json::field<&CellFormat::fitText>("fitText", json::BOOL),
    json::field<&CellFormat::noWrap>("noWrap", json::BOOL),
    json::field<&CellFormat::hideMark>("hideMark", json::BOOL),
    json::field<&CellFormat::conditionalFormat>("conditionalFormat", CONDITIONAL_FORMAT_STYLE),
    json::field<&CellFormat::extraElements>("extraElements", json::STR).extension(),
    json::field<&CellFormat::keptAttributes>("keptAttributes", KEPT_ATTRIBUTES).extension());

}  // namespace docx_parse
