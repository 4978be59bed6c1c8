/*
 * Builds the `w:tblPr`, `w:trPr` and `w:tcPr` markup for a table, its rows and its cells. Each
 * appending form gives write_with_kept_children its element name, the formatting, one of the
 * name-order lists below and a lambda. The lambda writes the known properties, then the tracked
 * insertion, deletion or merge marks (rows and cells only), then the first property change. A
 * change's previous formatting is written by calling the string form again with no changes, marks
 * or insertion, so a change never nests another. The string-returning forms only wrap the
 * appending ones in a fresh string.
 */
#include "docx_parse/serializer/table_properties.hpp"

#include <algorithm>

#include "docx_parse/properties/table_properties.hpp"
#include "docx_parse/serializer/borders.hpp"
#include "docx_parse/serializer/extra_elements.hpp"
#include "docx_parse/serializer/properties_element.hpp"
#include "docx_parse/serializer/run.hpp"
#include "docx_parse/serializer/run_properties.hpp"

namespace docx_parse::serializer {

namespace {

// Only a flag set to true writes the empty element; false and unset both write nothing, so an
// explicit off value is not kept.
void write_flag(XmlWriter& w, std::string_view name, const std::optional<bool>& flag) {
    if (!flag.value_or(false)) return;
    w.start_element(name);
    w.end_element();
}

// Unset writes no attribute; a set value is rounded to a whole number, e.g. 720.4 gives "720" and
// 720.5 gives "721".
void write_rounded(XmlWriter& w, std::string_view name, const std::optional<double>& value) {
    if (value) w.attribute(name, format_integral_number(*value));
}

// A measure written otherwise ("50%", "1in") goes back as written until an
// edit gives it another value.
std::string measure_text(const TableMeasurement& measure) {
    // The written text is reused only when read_table_width, with the measure's own type, gives
    // back exactly the stored value; an edit that changed the value fails that test, and the
    // rounded value is written instead.
    if (measure.written && read_table_width(*measure.written, measure.type) == measure.value)
        return *measure.written;
    return format_integral_number(measure.value);
}

void write_measure(XmlWriter& w, std::string_view name,
                   const std::optional<TableMeasurement>& measure) {
    // Once the measure is set, both attributes are written, the type as stored.
    if (!measure) return;
    w.start_element(name);
    w.attribute("w:w", measure_text(*measure));
    w.attribute("w:type", measure->type);
    w.end_element();
}

void write_cell_margins(XmlWriter& w, std::string_view name,
                        const std::optional<CellMargins>& margins) {
    // A margins object with none of its four sides set writes nothing rather than an empty
    // container.
    if (!margins || (!margins->top && !margins->bottom && !margins->left && !margins->right))
        return;
    w.start_element(name);
    write_measure(w, "w:top", margins->top);
    write_measure(w, "w:left", margins->left);
    write_measure(w, "w:bottom", margins->bottom);
    write_measure(w, "w:right", margins->right);
    w.end_element();
}

void write_change_attributes(XmlWriter& w, const TrackedChangeInfo& info) {
    // The id and author always appear; the date appears only when trimming leaves some text.
    w.attribute("w:id", revision_id_text(info.id));
    w.attribute("w:author", trimmed_author(info.author));
    if (auto date = trimmed_date(info.date); !date.empty()) w.attribute("w:date", date);
}

void write_change_mark(XmlWriter& w, std::string_view name, const TrackedChangeInfo& info) {
    w.start_element(name);
    write_change_attributes(w, info);
    w.end_element();
}

void write_property_change(XmlWriter& w, std::string_view name, const TrackedChangeInfo& info,
                           std::string_view inner, std::string_view empty_inner) {
    w.start_element(name);
    write_change_attributes(w, info);
    // `inner` is the previous formatting's markup; when that formatting wrote nothing,
    // `empty_inner` takes its place so the change element still holds an empty properties element.
    w.write_raw(inner.empty() ? empty_inner : inner);
    w.end_element();
}

// Child names of `w:tblPr` in the order given to write_with_kept_children; the table lambda below
// writes its children in this same order.
constexpr std::string_view TABLE_PROPERTY_ORDER[] = {"tblStyle",
                                                     "tblpPr",
                                                     "tblOverlap",
                                                     "bidiVisual",
                                                     "tblStyleRowBandSize",
                                                     "tblStyleColBandSize",
                                                     "tblW",
                                                     "jc",
                                                     "tblCellSpacing",
                                                     "tblInd",
                                                     "tblBorders",
                                                     "shd",
                                                     "tblLayout",
                                                     "tblCellMar",
                                                     "tblLook",
                                                     "tblCaption",
                                                     "tblDescription",
                                                     "",
                                                     "tblPrChange"};
// Child names of `w:trPr` in the order given to write_with_kept_children.
constexpr std::string_view ROW_PROPERTY_ORDER[] = {
    "cnfStyle",  "divId",    "gridBefore", "gridAfter",      "wBefore", "wAfter",
    "cantSplit", "trHeight", "tblHeader",  "tblCellSpacing", "jc",      "hidden",
    "ins",       "del",      "",           "trPrChange"};
// Child names of `w:tcPr` in the order given to write_with_kept_children; the cell lambda writes
// its children in this order.
constexpr std::string_view CELL_PROPERTY_ORDER[] = {
    "cnfStyle", "tcW",     "gridSpan",      "hMerge",    "vMerge",    "tcBorders", "shd",
    "noWrap",   "tcMar",   "textDirection", "tcFitText", "vAlign",    "hideMark",  "headers",
    "cellIns",  "cellDel", "cellMerge",     "",          "tcPrChange"};

void write_look(XmlWriter& w, const std::optional<TableLook>& look) {
    if (!look) return;
    w.start_element("w:tblLook");
    // `w:val` goes through write_text_attribute as stored; after it, each set flag is written as
    // "1" or "0".
    write_text_attribute(w, "w:val", look->value);
    const std::pair<std::string_view, const std::optional<bool>*> flags[] = {
        {"w:firstRow", &look->firstRow},       {"w:lastRow", &look->lastRow},
        {"w:firstColumn", &look->firstColumn}, {"w:lastColumn", &look->lastColumn},
        {"w:noHBand", &look->noHBand},         {"w:noVBand", &look->noVBand}};
    // A flag is implied when its name without the two-character "w:" prefix appears in
    // impliedFlags, e.g. "firstRow" for "w:firstRow"; such a flag is left out even though it has a
    // value.
    auto implied = [&](std::string_view name) {
        return look->impliedFlags &&
               std::find(look->impliedFlags->begin(), look->impliedFlags->end(),
                         name.substr(2)) != look->impliedFlags->end();
    };
    for (const auto& [name, flag] : flags)
        if (*flag && !implied(name)) w.attribute(name, **flag ? "1" : "0");
    w.end_element();
}

void write_floating(XmlWriter& w, const std::optional<FloatingTableProperties>& floating) {
    if (!floating) return;
    const FloatingTableProperties& f = *floating;
    // An anchor or spec holding an empty string does not count, but any set number does, even
    // zero; when nothing counts, the element is not written.
    const bool any = (f.horzAnchor && !f.horzAnchor->empty()) ||
                     (f.vertAnchor && !f.vertAnchor->empty()) || f.tblpX ||
                     (f.tblpXSpec && !f.tblpXSpec->empty()) || f.tblpY ||
                     (f.tblpYSpec && !f.tblpYSpec->empty()) || f.topFromText || f.bottomFromText ||
                     f.leftFromText || f.rightFromText;
    if (!any) return;
    w.start_element("w:tblpPr");
    write_text_attribute(w, "w:horzAnchor", f.horzAnchor);
    write_text_attribute(w, "w:vertAnchor", f.vertAnchor);
    // The numeric positions and distances are rounded to whole numbers.
    write_rounded(w, "w:tblpX", f.tblpX);
    write_text_attribute(w, "w:tblpXSpec", f.tblpXSpec);
    write_rounded(w, "w:tblpY", f.tblpY);
    write_text_attribute(w, "w:tblpYSpec", f.tblpYSpec);
    write_rounded(w, "w:topFromText", f.topFromText);
    write_rounded(w, "w:bottomFromText", f.bottomFromText);
    write_rounded(w, "w:leftFromText", f.leftFromText);
    write_rounded(w, "w:rightFromText", f.rightFromText);
    w.end_element();
}

// A row or cell inserted and then deleted holds both marks, the insertion
// first.
void write_structural_change(XmlWriter& w, const TableStructuralChangeInfo* change,
                             const TrackedChangeInfo* insertion, bool cell) {
    // The separate insertion mark, when given, comes before the one from `change`.
    if (insertion) write_change_mark(w, cell ? "w:cellIns" : "w:ins", *insertion);
    if (!change) return;
    // Rows know only the row insertion and deletion types; any other type, including the cell
    // ones, writes no row mark.
    if (!cell) {
        if (change->type == "tableRowInsertion")
            write_change_mark(w, "w:ins", change->info);
        else if (change->type == "tableRowDeletion")
            write_change_mark(w, "w:del", change->info);
        return;
    }
    if (change->type == "tableCellInsertion") {
        write_change_mark(w, "w:cellIns", change->info);
    } else if (change->type == "tableCellDeletion") {
        write_change_mark(w, "w:cellDel", change->info);
    } else if (change->type == "tableCellMerge") {
        // A merge mark carries the usual change attributes plus its vMerge and vMergeOrig texts
        // when set.
        w.start_element("w:cellMerge");
        write_change_attributes(w, change->info);
        write_text_attribute(w, "w:vMerge", change->vMerge);
        write_text_attribute(w, "w:vMergeOrig", change->vMergeOrig);
        w.end_element();
    }
}

}  // namespace

std::string write_conditional_format(const std::optional<ConditionalFormatStyle>& format) {
    if (!format) return {};
    const ConditionalFormatStyle& f = *format;
    // The order of this list fixes the digit positions: firstRow is the first digit and seCell the
    // twelfth.
    const std::optional<bool>* flags[] = {&f.firstRow, &f.lastRow,   &f.firstColumn, &f.lastColumn,
                                          &f.oddVBand, &f.evenVBand, &f.oddHBand,    &f.evenHBand,
                                          &f.nwCell,   &f.neCell,    &f.swCell,      &f.seCell};
    std::string digits;
    bool any = false;
    bool every_place = true;
    // Each flag gives one digit, '1' only when set to true; an unset flag gives '0' but clears
    // every_place. For example, firstRow and oddHBand true with all others false give
    // "100000100000" with every_place true.
    for (const auto* flag : flags) {
        const bool set = flag->value_or(false);
        any = any || set;
        every_place = every_place && flag->has_value();
        digits.push_back(set ? '1' : '0');
    }
    // With no flag true and nothing kept, the element is dropped even when some flags were
    // explicitly false.
    if (!any && f.extraAttributes.empty()) return {};
    // Written with its flags as attributes alone (no digits read, so not
    // every place is known), it goes back that way; digits it could not read
    // are kept among the attributes and go back in place of its own.
    const bool val_kept = std::ranges::any_of(f.extraAttributes, [](const RawAttribute& a) {
        return a.name == "w:val" || a.name == "val";
    });
    // Digits are still written when some flags are unset but no attributes were kept; the unset
    // places then read '0'.
    const bool flags_alone = val_kept || (!every_place && !f.extraAttributes.empty());
    std::string out = flags_alone ? "<w:cnfStyle" : "<w:cnfStyle w:val=\"" + digits + '"';
    // Kept attributes follow `w:val`; any whose names write_kept_attributes rejects are dropped.
    write_kept_attributes(f.extraAttributes, out);
    out += "/>";
    return out;
}

CheckResult write_table_properties(const TableFormatting* formatting,
                                   const std::vector<TablePropertyChange>* changes,
                                   std::string& out) {
    // The lambda runs even without formatting, so a property change alone still yields the
    // element.
    return write_with_kept_children(
        out, "w:tblPr", formatting, TABLE_PROPERTY_ORDER, [&](XmlWriter& w) -> CheckResult {
            if (formatting) {
                const TableFormatting& f = *formatting;
                write_val_element(w, "w:tblStyle", f.styleId);
                write_floating(w, f.floating);
                write_val_element(w, "w:tblOverlap", f.overlap);
                write_flag(w, "w:bidiVisual", f.bidi);
                write_measure(w, "w:tblW", f.width);
                write_val_element(w, "w:jc", f.justification);
                write_measure(w, "w:tblCellSpacing", f.cellSpacing);
                write_measure(w, "w:tblInd", f.indent);
                write_borders(w, "w:tblBorders", f.borders);
                write_shading(w, f.shading);
                if (f.layout && !f.layout->empty()) {
                    w.start_element("w:tblLayout");
                    w.attribute("w:type", *f.layout);
                    w.end_element();
                }
                write_cell_margins(w, "w:tblCellMar", f.cellMargins);
                write_look(w, f.look);
            }
            if (changes && !changes->empty()) {
                // Only the first change in the list is written; later ones do not reach the
                // output.
                const TablePropertyChange& change = changes->front();
                // TDX_TRY returns the nested call's error from the lambda and so from this
                // function.
                const std::string previous = TDX_TRY(write_table_properties(
                    change.previousFormatting ? &*change.previousFormatting : nullptr, nullptr));
                write_property_change(w, "w:tblPrChange", change.info, previous, "<w:tblPr/>");
            }
            return {};
        });
}

CheckResult write_row_properties(const TableRowFormatting* formatting,
                                 const std::vector<TableRowPropertyChange>* changes,
                                 const TableStructuralChangeInfo* structural_change,
                                 const TrackedChangeInfo* insertion, std::string& out) {
    return write_with_kept_children(
        out, "w:trPr", formatting, ROW_PROPERTY_ORDER, [&](XmlWriter& w) -> CheckResult {
            if (formatting) {
                const TableRowFormatting& f = *formatting;
                // The conditional format is built as a string first, so an empty result writes
                // nothing.
                if (auto format = write_conditional_format(f.conditionalFormat); !format.empty())
                    w.write_raw(format);
                // Skipped grid columns and their widths shift the row's cells;
                // a save that dropped them would move every cell of the row.
                write_rounded_val_element(w, "w:gridBefore", f.gridBefore);
                write_rounded_val_element(w, "w:gridAfter", f.gridAfter);
                write_measure(w, "w:wBefore", f.widthBefore);
                write_measure(w, "w:wAfter", f.widthAfter);
                write_flag(w, "w:cantSplit", f.cantSplit);
                write_flag(w, "w:tblHeader", f.header);
                // The height's `w:val` follows the same written-text rule as the other measures;
                // `w:hRule` is added only when set.
                if (f.height) {
                    w.start_element("w:trHeight");
                    w.attribute("w:val", measure_text(*f.height));
                    write_text_attribute(w, "w:hRule", f.heightRule);
                    w.end_element();
                }
                write_val_element(w, "w:jc", f.justification);
                write_flag(w, "w:hidden", f.hidden);
            }
            // Structural marks come after the formatting children and before the property change,
            // and they are written even when the row has no formatting.
            write_structural_change(w, structural_change, insertion, false);
            if (changes && !changes->empty()) {
                const TableRowPropertyChange& change = changes->front();
                // The previous row formatting is written with no structural change or insertion,
                // so those marks never appear inside the change.
                const std::string previous = TDX_TRY(write_row_properties(
                    change.previousFormatting ? &*change.previousFormatting : nullptr, nullptr,
                    nullptr, nullptr));
                write_property_change(w, "w:trPrChange", change.info, previous, "<w:trPr/>");
            }
            return {};
        });
}

CheckResult write_cell_properties(const TableCellFormatting* formatting,
                                  const std::vector<TableCellPropertyChange>* changes,
                                  const TableStructuralChangeInfo* structural_change,
                                  const TrackedChangeInfo* insertion, std::string& out) {
    return write_with_kept_children(
        out, "w:tcPr", formatting, CELL_PROPERTY_ORDER, [&](XmlWriter& w) -> CheckResult {
            if (formatting) {
                const TableCellFormatting& f = *formatting;
                if (auto format = write_conditional_format(f.conditionalFormat); !format.empty())
                    w.write_raw(format);
                write_measure(w, "w:tcW", f.width);
                write_rounded_val_element(w, "w:gridSpan", f.gridSpan);
                // An empty vMerge string writes nothing, "restart" writes `w:val="restart"`, and
                // any other non-empty value writes a bare `w:vMerge`.
                if (f.vMerge && !f.vMerge->empty()) {
                    w.start_element("w:vMerge");
                    if (*f.vMerge == "restart") w.attribute("w:val", "restart");
                    w.end_element();
                }
                write_borders(w, "w:tcBorders", f.borders);
                write_shading(w, f.shading);
                write_flag(w, "w:noWrap", f.noWrap);
                write_cell_margins(w, "w:tcMar", f.margins);
                write_val_element(w, "w:textDirection", f.textDirection);
                write_flag(w, "w:tcFitText", f.fitText);
                write_val_element(w, "w:vAlign", platform::text_of(f.verticalAlign));
                write_flag(w, "w:hideMark", f.hideMark);
            }
            // The order matches rows: formatting, then the cell insertion, deletion or merge
            // marks, then the property change.
            write_structural_change(w, structural_change, insertion, true);
            if (changes && !changes->empty()) {
                const TableCellPropertyChange& change = changes->front();
                const std::string previous = TDX_TRY(write_cell_properties(
                    change.previousFormatting ? &*change.previousFormatting : nullptr, nullptr,
                    nullptr, nullptr));
                write_property_change(w, "w:tcPrChange", change.info, previous, "<w:tcPr/>");
            }
            return {};
        });
}

// Each string form collects into a new string and returns it, or the error from the appending
// form.
WriteResult write_table_properties(const TableFormatting* formatting,
                                   const std::vector<TablePropertyChange>* changes) {
    std::string out;
    TDX_TRY_VOID(write_table_properties(formatting, changes, out));
    return out;
}

WriteResult write_row_properties(const TableRowFormatting* formatting,
                                 const std::vector<TableRowPropertyChange>* changes,
                                 const TableStructuralChangeInfo* structural_change,
                                 const TrackedChangeInfo* insertion) {
    std::string out;
    TDX_TRY_VOID(write_row_properties(formatting, changes, structural_change, insertion, out));
    return out;
}

WriteResult write_cell_properties(const TableCellFormatting* formatting,
                                  const std::vector<TableCellPropertyChange>* changes,
                                  const TableStructuralChangeInfo* structural_change,
                                  const TrackedChangeInfo* insertion) {
    std::string out;
    TDX_TRY_VOID(write_cell_properties(formatting, changes, structural_change, insertion, out));
    return out;
}

}  // namespace docx_parse::serializer
