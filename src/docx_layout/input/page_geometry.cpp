/*
 * Constant-initialized codecs for the page set-up records. Other files' codecs refer to them, and
 * constinit makes them ready before any dynamic initializer runs.
 */
#include "docx_layout/input/page_geometry.hpp"

namespace docx_layout {

namespace json = platform::json;

// Both w and h are required numbers.
constinit const json::RecordCodec<Size, 2> SIZE = json::record<Size>(
    "Size", json::field<&Size::w>("w", json::F64), json::field<&Size::h>("h", json::F64));

// header and footer are optional but not left_off, so the array form still holds all six elements.
constinit const json::RecordCodec<PageMargins, 6> PAGE_MARGINS =
    json::record<PageMargins>("PageMargins", json::field<&PageMargins::top>("top", json::F64),
                              json::field<&PageMargins::right>("right", json::F64),
                              json::field<&PageMargins::bottom>("bottom", json::F64),
                              json::field<&PageMargins::left>("left", json::F64),
                              json::field<&PageMargins::header>("header", json::F64),
                              json::field<&PageMargins::footer>("footer", json::F64));

// Both members are left_off, so [] is a column with neither width nor space.
constinit const json::RecordCodec<ColumnDefinition, 2> COLUMN_DEFINITION =
    json::record<ColumnDefinition>(
        "ColumnDefinition", json::field<&ColumnDefinition::width>("width", json::F64).left_off(),
        json::field<&ColumnDefinition::space>("space", json::F64).left_off());

// Only columns is left_off, so a four-element array ending at separator is complete. count and gap
// must always be given.
constinit const json::RecordCodec<ColumnLayout, 5> COLUMN_LAYOUT = json::record<ColumnLayout>(
    "ColumnLayout", json::field<&ColumnLayout::count>("count", json::F64),
    json::field<&ColumnLayout::gap>("gap", json::F64),
    json::field<&ColumnLayout::equal_width>("equalWidth", json::BOOL),
    json::field<&ColumnLayout::separator>("separator", json::BOOL),
    json::field<&ColumnLayout::columns>("columns", COLUMN_DEFINITION).left_off());

// The names map to the enumerators by position: "continuous" is Continuous (0) and "evenPage" is
// EvenPage (2).
constinit const json::NameCodec<SectionBreakType, 5> SECTION_BREAK_TYPE{
    "SectionBreakType", {"continuous", "nextPage", "evenPage", "oddPage", "nextColumn"}};

}  // namespace docx_layout
