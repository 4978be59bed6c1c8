/*
 * Defines the codecs for tables, rows and cells in two shapes: one that includes the cells' block
 * content and one that leaves it out. Each level is first built as a constexpr field list and then
 * exposed as constinit codecs. The content-free table swaps its rows field for the content-free
 * row codec, which swaps its cells field for the content-free cell codec, which marks content
 * unwritten. The three kind codecs fill each level's "type" entry from the model type's own type
 * value.
 */
#include "docx_parse/model_json/table_json.hpp"

#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/property_changes_json.hpp"
#include "docx_parse/model_json/table_formatting_json.hpp"

namespace docx_parse {

namespace json = platform::json;

namespace {

// Built from the model's Table::type, so the tag text lives with the model type rather than being
// spelled here.
constexpr json::KindTextCodec TABLE_KIND{Table::type};
constexpr json::KindTextCodec TABLE_ROW_KIND{TableRow::type};
constexpr json::KindTextCodec TABLE_CELL_KIND{TableCell::type};

}  // namespace

constinit const json::RecordCodec<PlacedRawXml, 3> PLACED_RAW_XML = json::record<PlacedRawXml>(
    "PlacedRawXml", json::field<&PlacedRawXml::before>("before", json::U32),
    json::field<&PlacedRawXml::xml>("xml", json::STR),
    json::field<&PlacedRawXml::insideWrapper>("insideWrapper", json::U32).extension());

using Cell = TableCell;
// Kept constexpr rather than constinit so that both cell codecs below can be initialized from it:
// a constant initializer may only read variables that are usable in constant expressions.
constexpr json::RecordCodec<Cell, 8> TABLE_CELL_FIELDS = json::record<Cell>(
    "TableCell", json::tag_field<Cell>("type", TABLE_CELL_KIND),
    json::field<&Cell::formatting>("formatting", TABLE_CELL_FORMATTING),
    json::field<&Cell::propertyChanges>("propertyChanges", TABLE_CELL_PROPERTY_CHANGE),
    json::field<&Cell::structuralChange>("structuralChange", TABLE_STRUCTURAL_CHANGE_INFO),
    json::field<&Cell::content>("content", BLOCK_CONTENT),
    json::field<&Cell::wrappers>("wrappers", WRAPPER_SPAN).extension(),
    json::field<&Cell::extraAttributes>("extraAttributes", RAW_ATTRIBUTE).extension(),
    json::field<&Cell::insertion>("insertion", TRACKED_CHANGE_INFO).extension());
constinit const json::RecordCodec<Cell, 8> TABLE_CELL = TABLE_CELL_FIELDS;
// Only content is dropped, and the other seven entries stay. The row codec below must name this
// object for the drop to reach cells inside rows.
constinit const json::RecordCodec<Cell, 8> TABLE_CELL_WITHOUT_CONTENT =
    TABLE_CELL_FIELDS.unwritten("content");

using Row = TableRow;
constexpr json::RecordCodec<Row, 10> TABLE_ROW_FIELDS = json::record<Row>(
    "TableRow", json::tag_field<Row>("type", TABLE_ROW_KIND),
    json::field<&Row::formatting>("formatting", TABLE_ROW_FORMATTING),
    json::field<&Row::propertyChanges>("propertyChanges", TABLE_ROW_PROPERTY_CHANGE),
    json::field<&Row::structuralChange>("structuralChange", TABLE_STRUCTURAL_CHANGE_INFO),
    json::field<&Row::cells>("cells", TABLE_CELL),
    json::field<&Row::extraAttributes>("extraAttributes", RAW_ATTRIBUTE).extension(),
    json::field<&Row::extraElements>("extraElements", PLACED_RAW_XML).extension(),
    json::field<&Row::wrappers>("wrappers", WRAPPER_SPAN).extension(),
    json::field<&Row::propertyExceptions>("propertyExceptions", json::STR).extension(),
    json::field<&Row::insertion>("insertion", TRACKED_CHANGE_INFO).extension());
constinit const json::RecordCodec<Row, 10> TABLE_ROW = TABLE_ROW_FIELDS;
// The replacement field has the same member and the same "cells" key, so the field count stays 10
// and only the cell codec changes.
constinit const json::RecordCodec<Row, 10> TABLE_ROW_WITHOUT_CELL_CONTENT =
    TABLE_ROW_FIELDS.replacing(json::field<&Row::cells>("cells", TABLE_CELL_WITHOUT_CONTENT));

constexpr json::RecordCodec<Table, 10> TABLE_FIELDS = json::record<Table>(
    "Table", json::tag_field<Table>("type", TABLE_KIND),
    json::field<&Table::formatting>("formatting", TABLE_FORMATTING),
    json::field<&Table::propertyChanges>("propertyChanges", TABLE_PROPERTY_CHANGE),
    json::field<&Table::columnWidths>("columnWidths", json::F64),
    json::field<&Table::columnsWithoutWidth>("columnsWithoutWidth", json::U32).extension(),
    json::field<&Table::rows>("rows", TABLE_ROW),
    json::field<&Table::extraElements>("extraElements", PLACED_RAW_XML).extension(),
    json::field<&Table::wrappers>("wrappers", WRAPPER_SPAN).extension(),
    json::field<&Table::extraAttributes>("extraAttributes", RAW_ATTRIBUTE).extension(),
    json::field<&Table::gridMarkup>("gridMarkup", json::STR).extension());
constinit const json::RecordCodec<Table, 10> TABLE = TABLE_FIELDS;
// This is the last link of the chain. Here a table reaches its cells only through rows, so any new
// field holding rows or cells would need its own replacing step for content to stay out.
constinit const json::RecordCodec<Table, 10> TABLE_WITHOUT_CELL_CONTENT =
    TABLE_FIELDS.replacing(json::field<&Table::rows>("rows", TABLE_ROW_WITHOUT_CELL_CONTENT));

}  // namespace docx_parse
