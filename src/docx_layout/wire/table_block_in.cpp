/*
 * Reads a table block, its rows and its cells from the build input. The id is the only member with
 * neither left_off() nor defaulted(), so it alone must be present. Rows and cells default to empty
 * lists, and every other member stays unset when its key is missing. Each cell's blocks are read
 * through BLOCK_IN, so a nested table recurses back into these codecs.
 */
#include "docx_layout/wire/table_block_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Defaulted here rather than in the header because TableCellIn holds a vector of BlockIn, which is
// only forward-declared at the struct's point of declaration.
bool TableCellIn::operator==(const TableCellIn&) const = default;

// Rows and cells have no required member: their array forms may end
// anywhere.
constinit const json::RecordCodec<TableCellIn, 10> TABLE_CELL_IN = json::record<TableCellIn>(
    "TableCellIn", json::field<&TableCellIn::text_direction>("textDirection", json::STR).left_off(),
    json::field<&TableCellIn::blocks>("blocks", BLOCK_IN).defaulted(),
    json::field<&TableCellIn::col_span>("colSpan", json::U32).left_off(),
    json::field<&TableCellIn::row_span>("rowSpan", json::U32).left_off(),
    json::field<&TableCellIn::background>("background", json::STR).left_off(),
    json::field<&TableCellIn::borders>("borders", CELL_BORDERS_IN).left_off(),
    json::field<&TableCellIn::padding>("padding", CELL_PADDING_IN).left_off(),
    json::field<&TableCellIn::vertical_align>("verticalAlign", json::STR).left_off(),
    json::field<&TableCellIn::no_wrap>("noWrap", json::BOOL).left_off(),
    json::field<&TableCellIn::tracked_marker>("trackedMarker", CELL_MARKER_IN).left_off());

// A row with no "cells" key reads as a row of zero cells, not as a failure.
constinit const json::RecordCodec<TableRowIn, 4> TABLE_ROW_IN = json::record<TableRowIn>(
    "TableRowIn", json::field<&TableRowIn::cells>("cells", TABLE_CELL_IN).defaulted(),
    json::field<&TableRowIn::is_header>("isHeader", json::BOOL).left_off(),
    json::field<&TableRowIn::tracked_ins>("trackedIns", REVISION_INFO_IN).left_off(),
    json::field<&TableRowIn::tracked_del>("trackedDel", REVISION_INFO_IN).left_off());

// Only the id is required, so the array form needs the first two members.
constinit const json::RecordCodec<TableBlockIn, 11> TABLE_BLOCK_IN = json::record<TableBlockIn>(
    "TableBlockIn", json::field<&TableBlockIn::sdt_groups>("sdtGroups", SDT_GROUP_IN).defaulted(),
    json::field<&TableBlockIn::id>("id", json::JSON_VALUE),
    json::field<&TableBlockIn::rows>("rows", TABLE_ROW_IN).defaulted(),
    json::field<&TableBlockIn::bidi>("bidi", json::BOOL).left_off(),
    json::field<&TableBlockIn::justification>("justification", json::STR).left_off(),
    json::field<&TableBlockIn::indent>("indent", json::F64).left_off(),
    json::field<&TableBlockIn::compatibility_mode>("compatibilityMode", json::U8).left_off(),
    json::field<&TableBlockIn::cell_margin_left>("cellMarginLeft", json::F64).left_off(),
    json::field<&TableBlockIn::caption>("caption", json::STR).left_off(),
    json::field<&TableBlockIn::description>("description", json::STR).left_off(),
    json::field<&TableBlockIn::floating>("floating", FLOATING_TABLE_POSITION).left_off());

}  // namespace docx_layout
