/*
 * Reads a table from JSON. The record codecs here map each camelCase key to its member, and they
 * nest: the floating position inside the table, rows through TABLE_ROW, cells through TABLE_CELL,
 * and cell blocks back through LAYOUT_BLOCK, which lets a cell hold another table. Each codec
 * lists its members in struct order, and that order is also each member's place in the array form.
 * The file also decides when a floating table can be placed like an in-flow table pushed down by
 * its tblpY.
 */
#include "docx_layout/input/table_block.hpp"

#include <cmath>

#include "docx_layout/input/layout_block.hpp"

namespace docx_layout {

namespace json = platform::json;

// Defaulted here rather than in the class, where LayoutBlock is only declared; in this file it is
// complete, so comparing the blocks vector member by member compiles.
bool TableCell::operator==(const TableCell&) const = default;

// No member is left off, so an array form runs through all ten positions.
constinit const json::RecordCodec<FloatingTablePosition, 10> FLOATING_TABLE_POSITION =
    json::record<FloatingTablePosition>(
        "FloatingTablePosition",
        json::field<&FloatingTablePosition::horz_anchor>("horzAnchor", json::STR),
        json::field<&FloatingTablePosition::tblp_x>("tblpX", json::F64),
        json::field<&FloatingTablePosition::tblp_x_spec>("tblpXSpec", json::STR),
        json::field<&FloatingTablePosition::vert_anchor>("vertAnchor", json::STR),
        json::field<&FloatingTablePosition::tblp_y>("tblpY", json::F64),
        json::field<&FloatingTablePosition::tblp_y_spec>("tblpYSpec", json::STR),
        json::field<&FloatingTablePosition::top_from_text>("topFromText", json::F64),
        json::field<&FloatingTablePosition::right_from_text>("rightFromText", json::F64),
        json::field<&FloatingTablePosition::bottom_from_text>("bottomFromText", json::F64),
        json::field<&FloatingTablePosition::left_from_text>("leftFromText", json::F64));

// In the array forms below, the members marked left off are passed over when
// the array ends early; a shorter array then fails at the next member's
// position, which may lie past the number of elements given.
constinit const json::RecordCodec<TableCell, 18> TABLE_CELL = json::record<TableCell>(
    "TableCell", json::field<&TableCell::text_direction>("textDirection", json::STR).left_off(),
    json::field<&TableCell::id>("id", BLOCK_ID),
    json::field<&TableCell::blocks>("blocks", LAYOUT_BLOCK),
    json::field<&TableCell::col_span>("colSpan", json::F64),
    json::field<&TableCell::row_span>("rowSpan", json::F64),
    json::field<&TableCell::width>("width", json::F64),
    json::field<&TableCell::width_value>("widthValue", json::F64),
    json::field<&TableCell::width_type>("widthType", json::STR),
    json::field<&TableCell::preferred_width>("preferredWidth", PREFERRED_WIDTH).left_off(),
    json::field<&TableCell::grid_start>("gridStart", json::U64).left_off(),
    json::field<&TableCell::min_content_width>("minContentWidth", json::F64).left_off(),
    json::field<&TableCell::max_content_width>("maxContentWidth", json::F64).left_off(),
    json::field<&TableCell::vertical_align>("verticalAlign", json::STR),
    json::field<&TableCell::background>("background", json::STR),
    json::field<&TableCell::borders>("borders", CELL_BORDERS),
    json::field<&TableCell::padding>("padding", BOX_EDGES),
    json::field<&TableCell::no_wrap>("noWrap", json::BOOL),
    json::field<&TableCell::tracked_marker>("trackedMarker", json::JSON_VALUE));

// Rows read their cells through TABLE_CELL, and they reuse BLOCK_ID for the id and PREFERRED_WIDTH
// for the widths before and after the row.
constinit const json::RecordCodec<TableRow, 12> TABLE_ROW = json::record<TableRow>(
    "TableRow", json::field<&TableRow::id>("id", BLOCK_ID),
    json::field<&TableRow::cells>("cells", TABLE_CELL),
    json::field<&TableRow::height>("height", json::F64),
    json::field<&TableRow::height_rule>("heightRule", json::STR),
    json::field<&TableRow::is_header>("isHeader", json::BOOL),
    json::field<&TableRow::cant_split>("cantSplit", json::BOOL),
    json::field<&TableRow::grid_before>("gridBefore", json::U64).left_off(),
    json::field<&TableRow::grid_after>("gridAfter", json::U64).left_off(),
    json::field<&TableRow::width_before>("widthBefore", PREFERRED_WIDTH).left_off(),
    json::field<&TableRow::width_after>("widthAfter", PREFERRED_WIDTH).left_off(),
    json::field<&TableRow::tracked_ins>("trackedIns", json::JSON_VALUE),
    json::field<&TableRow::tracked_del>("trackedDel", json::JSON_VALUE));

// sdtGroups takes the first array position even though it is optional. floating goes through
// FLOATING_TABLE_POSITION, and compatibilityMode alone reads as U8 while the other numbers read as
// F64.
constinit const json::RecordCodec<TableBlock, 20> TABLE_BLOCK = json::record<TableBlock>(
    "TableBlock", json::field<&TableBlock::sdt_groups>("sdtGroups", SDT_GROUP),
    json::field<&TableBlock::id>("id", BLOCK_ID), json::field<&TableBlock::rows>("rows", TABLE_ROW),
    json::field<&TableBlock::column_widths>("columnWidths", json::F64),
    json::field<&TableBlock::grid_widths>("gridWidths", json::F64).left_off(),
    json::field<&TableBlock::width>("width", json::F64),
    json::field<&TableBlock::width_type>("widthType", json::STR),
    json::field<&TableBlock::preferred_width>("preferredWidth", PREFERRED_WIDTH).left_off(),
    json::field<&TableBlock::layout_mode>("layoutMode", json::STR).left_off(),
    json::field<&TableBlock::width_algorithm>("widthAlgorithm", json::STR).left_off(),
    json::field<&TableBlock::style_cascade>("styleCascade", json::JSON_VALUE).left_off(),
    json::field<&TableBlock::background>("background", json::STR).left_off(),
    json::field<&TableBlock::justification>("justification", json::STR),
    json::field<&TableBlock::bidi>("bidi", json::BOOL),
    json::field<&TableBlock::indent>("indent", json::F64),
    json::field<&TableBlock::floating>("floating", FLOATING_TABLE_POSITION),
    json::field<&TableBlock::compatibility_mode>("compatibilityMode", json::U8).left_off(),
    json::field<&TableBlock::cell_margin_left>("cellMarginLeft", json::F64).left_off(),
    json::field<&TableBlock::pm_start>("pmStart", json::F64),
    json::field<&TableBlock::pm_end>("pmEnd", json::F64));

// The checks run in order and the first one that fails returns nothing; only a position that
// passes every check yields its tblpY.
std::optional<double> floating_table_text_offset(const FloatingTablePosition* position) {
    // With no position the table does not float, so there is no offset.
    if (!position) return std::nullopt;
    const FloatingTablePosition& p = *position;
    // vert_anchor must be present and equal to "text"; an empty optional compares unequal and
    // returns here.
    if (p.vert_anchor != "text") return std::nullopt;
    // An absent horizontal anchor passes; a given one must be margin or text.
    if (p.horz_anchor && *p.horz_anchor != "margin" && *p.horz_anchor != "text")
        return std::nullopt;
    // tblpX need not be given, but a NaN or infinite value rules the table out.
    if (p.tblp_x && !std::isfinite(*p.tblp_x)) return std::nullopt;
    // The horizontal spec may be absent or one of the three named places.
    if (p.tblp_x_spec && *p.tblp_x_spec != "center" && *p.tblp_x_spec != "right" &&
        *p.tblp_x_spec != "left")
        return std::nullopt;
    // Any vertical spec, whatever its text, rules out the offset.
    if (p.tblp_y_spec) return std::nullopt;
    // tblpY is required and must be finite and not negative: 24 passes, while -5 or infinity gives
    // nothing.
    if (!p.tblp_y || !std::isfinite(*p.tblp_y) || *p.tblp_y < 0) return std::nullopt;
    // -0.0 passes the check above because it is not below zero; this returns it as 0.0, while 24
    // returns 24.
    return *p.tblp_y == 0 ? 0.0 : *p.tblp_y;
}

}  // namespace docx_layout
