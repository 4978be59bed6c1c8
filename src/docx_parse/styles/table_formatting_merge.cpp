/*
 * Lays a derived table style's table, row and cell formatting over its base, field by field. Each
 * merge comes in two forms. The _into form edits the base optional in place through
 * merge_frame_into, with a lambda that lists every field. The value form copies the base and then
 * calls the _into form. Borders and shading go through merge_border_set and merge_shading, and
 * cell margins and table look go through the local helpers, which seed a fresh struct from the
 * base with start_from and lay the derived members over it.
 */
#include "docx_parse/styles/table_formatting_merge.hpp"

#include "docx_parse/styles/formatting_merge.hpp"
#include "docx_parse/styles/merge_rules.hpp"

namespace docx_parse {

namespace {

using merge_rules::merge_frame_into;
using merge_rules::set_wins;
using merge_rules::start_from;

// An absent derived margin set returns before base is touched. Otherwise each of the six sides
// goes through set_wins into the seeded copy, and that copy then replaces base.
void merge_margins(platform::Boxed<CellMargins>& base,
                   const platform::Boxed<CellMargins>& derived) {
    if (!derived) return;
    CellMargins result = start_from(base);
    // A braced list of member pointers deduces a single element type, so every side named here
    // must have the same member type.
    for (auto side : {&CellMargins::top, &CellMargins::bottom, &CellMargins::left,
                      &CellMargins::right, &CellMargins::start, &CellMargins::end})
        set_wins(result.*side, (*derived).*side);
    base = std::move(result);
}

void merge_look(platform::Boxed<TableLook>& base, const platform::Boxed<TableLook>& derived) {
    if (!derived) return;
    // The same shape as merge_margins: an empty derived look leaves base alone, and the six band
    // flags share one list because they share one member type.
    TableLook result = start_from(base);
    for (auto flag : {&TableLook::firstColumn, &TableLook::firstRow, &TableLook::lastColumn,
                      &TableLook::lastRow, &TableLook::noHBand, &TableLook::noVBand})
        set_wins(result.*flag, (*derived).*flag);
    set_wins(result.value, derived->value);
    base = std::move(result);
}

}  // namespace

void merge_table_formatting_into(std::optional<TableFormatting>& base,
                                 const std::optional<TableFormatting>& derived) {
    merge_frame_into(base, derived, [](TableFormatting& r, const TableFormatting& d) {
        using T = TableFormatting;
        // Fields are grouped by member type for the same reason as in merge_margins. A field of
        // another type needs its own set_wins call, as the ones below have.
        for (auto measure : {&T::width, &T::cellSpacing, &T::indent})
            set_wins(r.*measure, d.*measure);
        for (auto text : {&T::justification, &T::layout, &T::styleId, &T::overlap})
            set_wins(r.*text, d.*text);
        set_wins(r.bidi, d.bidi);
        set_wins(r.styleRowBandSize, d.styleRowBandSize);
        set_wins(r.styleColBandSize, d.styleColBandSize);
        set_wins(r.floating, d.floating);
        // Borders and shading are rebuilt by their own merge functions and assigned back, rather
        // than going through set_wins like the plain fields.
        r.borders = merge_border_set(r.borders, d.borders);
        merge_margins(r.cellMargins, d.cellMargins);
        merge_look(r.look, d.look);
        r.shading = merge_shading(r.shading, d.shading);
    });
}

std::optional<TableFormatting> merge_table_formatting(
    const std::optional<TableFormatting>& base, const std::optional<TableFormatting>& derived) {
    // Works on a copy, so the caller's base stays unchanged. Callers folding a long basedOn chain
    // can use the _into form instead.
    std::optional<TableFormatting> result = base;
    merge_table_formatting_into(result, derived);
    return result;
}

void merge_table_row_formatting_into(std::optional<TableRowFormatting>& base,
                                     const std::optional<TableRowFormatting>& derived) {
    merge_frame_into(base, derived, [](TableRowFormatting& r, const TableRowFormatting& d) {
        using R = TableRowFormatting;
        for (auto measure : {&R::height, &R::widthBefore, &R::widthAfter})
            set_wins(r.*measure, d.*measure);
        // Header, cantSplit and hidden share one member type and so one list. The measures above
        // share another.
        for (auto flag : {&R::header, &R::cantSplit, &R::hidden}) set_wins(r.*flag, d.*flag);
        set_wins(r.heightRule, d.heightRule);
        set_wins(r.justification, d.justification);
        set_wins(r.gridBefore, d.gridBefore);
        set_wins(r.gridAfter, d.gridAfter);
        set_wins(r.conditionalFormat, d.conditionalFormat);
    });
}

std::optional<TableRowFormatting> merge_table_row_formatting(
    const std::optional<TableRowFormatting>& base,
    const std::optional<TableRowFormatting>& derived) {
    std::optional<TableRowFormatting> result = base;
    merge_table_row_formatting_into(result, derived);
    return result;
}

void merge_table_cell_formatting_into(std::optional<TableCellFormatting>& base,
                                      const std::optional<TableCellFormatting>& derived) {
    merge_frame_into(base, derived, [](TableCellFormatting& r, const TableCellFormatting& d) {
        using C = TableCellFormatting;
        // Width and verticalAlign each take their own call, because neither fits the member type
        // of the text or flag lists.
        set_wins(r.width, d.width);
        set_wins(r.verticalAlign, d.verticalAlign);
        for (auto text : {&C::textDirection, &C::vMerge})
            set_wins(r.*text, d.*text);
        for (auto flag : {&C::fitText, &C::noWrap, &C::hideMark}) set_wins(r.*flag, d.*flag);
        set_wins(r.gridSpan, d.gridSpan);
        set_wins(r.conditionalFormat, d.conditionalFormat);
        // Cells merge borders, margins and shading the same way the table level does. Margins sit
        // in the field margins here, not cellMargins.
        r.borders = merge_border_set(r.borders, d.borders);
        merge_margins(r.margins, d.margins);
        r.shading = merge_shading(r.shading, d.shading);
    });
}

std::optional<TableCellFormatting> merge_table_cell_formatting(
    const std::optional<TableCellFormatting>& base,
    const std::optional<TableCellFormatting>& derived) {
    std::optional<TableCellFormatting> result = base;
    merge_table_cell_formatting_into(result, derived);
    return result;
}

}  // namespace docx_parse
