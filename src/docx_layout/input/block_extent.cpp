/*
 * Builds the JSON codecs for block measures, one record per kind with its keys in member order,
 * which is also the order of the array form. Paragraph measures read their lines through
 * TYPESET_ROW, and shapes and text boxes nest paragraph measures. A table nests rows, rows nest
 * cells, and cells nest whole block measures again. BLOCK_EXTENT_KINDS dispatches on the "kind"
 * key to one alternative, and BLOCK_EXTENT wraps it so that a BlockExtent reads and writes as that
 * tagged object.
 */
#include "docx_layout/input/block_extent.hpp"

namespace docx_layout {

namespace json = platform::json;

// Defaulted here rather than in the struct, where BlockExtent was only declared; it still compares
// all five members in order.
bool TableCellExtent::operator==(const TableCellExtent&) const = default;

constinit const json::RecordCodec<ParagraphExtent, 2> PARAGRAPH_EXTENT =
    json::record<ParagraphExtent>(
        "ParagraphExtent", json::field<&ParagraphExtent::lines>("lines", TYPESET_ROW),
        json::field<&ParagraphExtent::total_height>("totalHeight", json::F64));

// Image and chart carry the same two numbers but stay separate types, so the variant keeps the
// kind that was read.
constinit const json::RecordCodec<ImageExtent, 2> IMAGE_EXTENT =
    json::record<ImageExtent>("ImageExtent", json::field<&ImageExtent::width>("width", json::F64),
                              json::field<&ImageExtent::height>("height", json::F64));

constinit const json::RecordCodec<ChartExtent, 2> CHART_EXTENT =
    json::record<ChartExtent>("ChartExtent", json::field<&ChartExtent::width>("width", json::F64),
                              json::field<&ChartExtent::height>("height", json::F64));

// The inner measures are optional but keep their place in the array form.
constinit const json::RecordCodec<ShapeExtent, 3> SHAPE_EXTENT = json::record<ShapeExtent>(
    "ShapeExtent", json::field<&ShapeExtent::width>("width", json::F64),
    json::field<&ShapeExtent::height>("height", json::F64),
    json::field<&ShapeExtent::inner_measures>("innerMeasures", PARAGRAPH_EXTENT));

// Unlike a shape's, these inner measures are a plain list, not an optional one.
constinit const json::RecordCodec<TextBoxExtent, 3> TEXT_BOX_EXTENT = json::record<TextBoxExtent>(
    "TextBoxExtent", json::field<&TextBoxExtent::width>("width", json::F64),
    json::field<&TextBoxExtent::height>("height", json::F64),
    json::field<&TextBoxExtent::inner_measures>("innerMeasures", PARAGRAPH_EXTENT));

// A cell's spans are optional but its array form has all five places.
constinit const json::RecordCodec<TableCellExtent, 5> TABLE_CELL_EXTENT =
    json::record<TableCellExtent>("TableCellExtent",
                                  json::field<&TableCellExtent::blocks>("blocks", BLOCK_EXTENT),
                                  json::field<&TableCellExtent::width>("width", json::F64),
                                  json::field<&TableCellExtent::height>("height", json::F64),
                                  json::field<&TableCellExtent::col_span>("colSpan", json::F64),
                                  json::field<&TableCellExtent::row_span>("rowSpan", json::F64));

// Row height is taken as given and is not derived from its cells.
constinit const json::RecordCodec<TableRowExtent, 2> TABLE_ROW_EXTENT =
    json::record<TableRowExtent>("TableRowExtent",
                                 json::field<&TableRowExtent::cells>("cells", TABLE_CELL_EXTENT),
                                 json::field<&TableRowExtent::height>("height", json::F64));

// Totals are stored as given; nothing here sums the rows or the column widths to check them.
constinit const json::RecordCodec<TableExtent, 4> TABLE_EXTENT = json::record<TableExtent>(
    "TableExtent", json::field<&TableExtent::rows>("rows", TABLE_ROW_EXTENT),
    json::field<&TableExtent::column_widths>("columnWidths", json::F64),
    json::field<&TableExtent::total_width>("totalWidth", json::F64),
    json::field<&TableExtent::total_height>("totalHeight", json::F64));

// A kind this system does not know reads as the unsupported measure and is
// written back under that name.
constinit const BlockExtentKindCodec BLOCK_EXTENT_KINDS = json::tagged<BlockExtentKind>(
    "BlockExtent", "kind", json::alt("paragraph", PARAGRAPH_EXTENT),
    json::alt("image", IMAGE_EXTENT), json::alt("shape", SHAPE_EXTENT),
    json::alt("chart", CHART_EXTENT), json::alt("table", TABLE_EXTENT),
    json::alt("textBox", TEXT_BOX_EXTENT),
    json::alt("sectionBreak", json::UNIT<SectionBreakExtent>),
    json::alt("pageBreak", json::UNIT<PageBreakExtent>),
    json::alt("columnBreak", json::UNIT<ColumnBreakExtent>),
    json::alt("unsupported", json::UNIT<UnsupportedExtent>).as_fallback());

// Defined last, yet used by TABLE_CELL_EXTENT above, which closes the table-to-block recursion; it
// reads the tagged object into BlockExtent::kind.
constinit const BlockExtentCodec BLOCK_EXTENT =
    json::through_member<&BlockExtent::kind>(BLOCK_EXTENT_KINDS);

}  // namespace docx_layout
