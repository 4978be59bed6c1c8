/*
 * Reads a row's `trPr` or a cell's `tcPr` into row or cell formatting, in two flavours. The story
 * readers record only values the record can hold, then build an UnreadChildren from the name lists
 * below and give back, as written, the revision marks the table does not take and any child whose
 * value was dropped. The style readers take values as they stand, off toggles included, and keep
 * nothing back. Fields both flavours read alike go through read_common_row_fields and
 * read_common_cell_fields. The foreign attributes are gathered only after the unread children are
 * settled, since own_attributes reads that set.
 */
#include "docx_parse/properties/row_cell_properties.hpp"

#include <span>
#include <string>

#include "docx_parse/properties/borders.hpp"
#include "docx_parse/properties/color_shading.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/table_properties.hpp"
#include "docx_parse/properties/unread_children.hpp"

namespace docx_parse {

using platform::xml::XmlElement;
using namespace properties;

namespace {

// grid_skip treats a count above this as absent, so gridBefore and gridAfter stay in 0..16384; for
// example, 20000 reads as nothing.
constexpr double MAX_GRID_SKIP = 16384;

// What the document row and cell readers take from a `trPr` or `tcPr`, with
// the changes and structural marks the table reader takes from them.
constexpr std::string_view ROW_PROPERTY_NAMES[] = {
    "trHeight", "tblHeader",  "cantSplit", "hidden",     "cnfStyle", "wBefore", "wAfter",
    "jc",       "gridBefore", "gridAfter", "trPrChange", "ins",      "del"};
// Handed to UnreadChildren as the names the cell reader accounts for; each one it then fails to
// record is given back one by one with keep_unless.
constexpr std::string_view CELL_PROPERTY_NAMES[] = {
    "tcW",        "tcMar",    "shd",       "gridSpan", "tcFitText",     "noWrap",
    "hideMark",   "cnfStyle", "tcBorders", "vAlign",   "textDirection", "vMerge",
    "tcPrChange", "cellIns",  "cellDel",   "cellMerge"};

// A document row or cell records a toggle only when it is on.
std::optional<bool> on_only(const XmlElement& parent, std::string_view name) {
    // on_off_child's false and nullopt both fall through, so `<w:hidden w:val="0"/>` reads as
    // absent, and read_row_properties then keeps that child as written.
    if (on_off_child(parent, name) == true) return true;
    return std::nullopt;
}

std::optional<double> grid_skip(const XmlElement& trPr, std::string_view name) {
    auto count = child_val_number(trPr, name);
    // A missing, negative or over-limit count gives nullopt; for example, -1 and 20000 drop, while
    // 3 passes through unchanged.
    if (!count || *count < 0 || *count > MAX_GRID_SKIP) return std::nullopt;
    return count;
}

std::optional<TableMeasurement> row_height(const XmlElement& height) {
    auto text = w_attr(height, "val");
    auto value = text ? read_twips_measure(*text) : std::nullopt;
    // Unparsable text, zero and negative heights all leave the height unset, and
    // read_row_properties then keeps the `trHeight` child as written.
    if (!value || *value <= 0) return std::nullopt;
    TableMeasurement measurement{*value, "dxa"};
    // Text that is not a plain whole number is stored beside the twips, so it can go back as it
    // stood rather than as the converted value.
    if (!is_plain_whole_number(*text)) measurement.written = std::string(*text);
    return measurement;
}

std::optional<std::string> vertical_merge(const XmlElement& tcPr) {
    const XmlElement* merge = tcPr.child("w", "vMerge");
    if (!merge) return std::nullopt;
    // Only "restart" starts a merge; any other value, or none at all, continues the one above.
    return w_attr(*merge, "val") == "restart" ? "restart" : "continue";
}

// What both row readers take the same way.
void read_common_row_fields(const XmlElement& trPr, TableRowFormatting& f) {
    // Only left, center and right are taken; any other `jc` value leaves justification unset.
    f.justification = read_child_choice(trPr, "jc", "val", {"left", "center", "right"});
    f.gridBefore = grid_skip(trPr, "gridBefore");
    f.gridAfter = grid_skip(trPr, "gridAfter");
}

// What both cell readers take the same way.
void read_common_cell_fields(const XmlElement& tcPr, TableCellFormatting& f) {
    f.borders = read_border_set(tcPr.child("w", "tcBorders"));
    if (const XmlElement* align = tcPr.child("w", "vAlign"))
        f.verticalAlign = attribute_name<CellVerticalAlignName>(*align, "val");
    f.textDirection = child_val_text(tcPr, "textDirection");
    f.vMerge = vertical_merge(tcPr);
}

// The list's own attributes (markup-compatibility settings, an
// extension's), which the record reads none of, and the foreign ones of the
// children it took.
platform::Boxed<std::vector<KeptAttributes>> own_attributes(const XmlElement& list,
                                                            const UnreadChildren& unread) {
    KeptAttributeList kept;
    // Checked first so that the common case, a list with no attributes, skips the copy.
    if (!list.attributes().empty()) kept.keep_own_attributes(list);
    // Uses the unread set to tell which children were taken, so this must run after every
    // keep_unless call.
    kept.keep_foreign_attributes(list, unread);
    return kept.take_boxed();
}

StructuralMarks structural_marks(const XmlElement& list, std::string_view insertion,
                                 std::string_view deletion, std::string_view merge) {
    const XmlElement* inserted = list.child("w", insertion);
    const XmlElement* deleted = list.child("w", deletion);
    // Both marks present: the deletion becomes the mark, and the insertion rides beside it.
    if (inserted && deleted) return {deleted, inserted};
    // Exactly one of the two is the mark, and there is no separate insertion.
    if (inserted || deleted) return {inserted ? inserted : deleted, nullptr};
    // Rows pass an empty merge name, so a row with neither `ins` nor `del` has no mark.
    if (merge.empty()) return {};
    // A merge is looked at only when there is no insertion or deletion; a merge beside `cellIns`
    // is therefore not the mark, and keep_unread_marks gives it back.
    return {list.child("w", merge), nullptr};
}

// The marks the table does not read go back as written: nothing is lost.
void keep_unread_marks(const XmlElement& list, std::span<const std::string_view> names,
                       const StructuralMarks& read, UnreadChildren& unread) {
    // A null mark means the list holds no child of any of these names, so there is nothing to give
    // back.
    if (!read.mark) return;  // no mark of any of these names, as in most lists
    // Each child named among the marks but not taken by the table is kept, keep_unless(false)
    // always keeping it; for example, a second `w:ins` or a `cellMerge` beside `cellIns`.
    for (const XmlElement& child : list.elements())
        for (std::string_view name : names)
            if (child.is("w", name) && &child != read.mark && &child != read.insertion)
                unread.keep_unless(false, &child);
}

// A conditional format the save would not write from its record (digits
// it cannot read, every place clear) goes back as it stood.
template <class Formatting>
void keep_conditional_format_as_written(const XmlElement* cnfStyle, const Formatting& f,
                                        UnreadChildren& unread) {
    // Kept only when conditional_format_written says the record would not reproduce the
    // `cnfStyle`.
    unread.keep_unless(conditional_format_written(f.conditionalFormat), cnfStyle);
}

}  // namespace

StructuralMarks row_structural_marks(const XmlElement& trPr) {
    // Rows have no merge mark, so the merge name is empty.
    return structural_marks(trPr, "ins", "del", {});
}

StructuralMarks cell_structural_marks(const XmlElement& tcPr) {
    return structural_marks(tcPr, "cellIns", "cellDel", "cellMerge");
}

std::optional<TableRowFormatting> read_row_properties(const XmlElement* trPr) {
    if (!trPr) return std::nullopt;
    const XmlElement& p = *trPr;
    TableRowFormatting f;
    if (const XmlElement* height = p.child("w", "trHeight")) {
        f.height = row_height(*height);
        // The rule is read only when `trHeight` exists, and only auto, exact or atLeast are taken.
        f.heightRule = read_child_choice(p, "trHeight", "hRule", {"auto", "exact", "atLeast"});
    }
    f.header = on_only(p, "tblHeader");
    f.cantSplit = on_only(p, "cantSplit");
    f.hidden = on_only(p, "hidden");
    const XmlElement* conditional = p.child("w", "cnfStyle");
    f.conditionalFormat = read_conditional_format(conditional);
    f.widthBefore = read_table_measurement(p.child("w", "wBefore"));
    f.widthAfter = read_table_measurement(p.child("w", "wAfter"));
    read_common_row_fields(p, f);
    // Built after every field is read, so each keep_unless below can test what the record actually
    // holds.
    UnreadChildren unread(p, ROW_PROPERTY_NAMES);
    static constexpr std::string_view MARKS[] = {"ins", "del"};
    keep_unread_marks(p, MARKS, row_structural_marks(p), unread);
    keep_conditional_format_as_written(conditional, f, unread);
    // A `trHeight` whose height was refused goes back as written, together with its hRule.
    unread.keep_unless(f.height.has_value(), "trHeight");
    unread.keep_unless(f.header.has_value(), "tblHeader");
    unread.keep_unless(f.cantSplit.has_value(), "cantSplit");
    unread.keep_unless(f.hidden.has_value(), "hidden");
    f.extraElements = unread.take();
    f.keptAttributes = own_attributes(p, unread);
    if (f == TableRowFormatting{}) return std::nullopt;
    return f;
}

std::optional<TableRowFormatting> read_style_row_properties(const XmlElement* trPr) {
    if (!trPr) return std::nullopt;
    const XmlElement& p = *trPr;
    TableRowFormatting f;
    const XmlElement* height = p.child("w", "trHeight");
    if (height) {
        f.height = row_height(*height);
        // Unlike the story reader, the style reader takes any hRule text, with no check against
        // the three rules.
        f.heightRule = w_text(*height, "hRule");
    }
    // Off values are recorded here: val="0" gives false, not nullopt.
    f.header = on_off_child(p, "tblHeader");
    f.cantSplit = on_off_child(p, "cantSplit");
    f.hidden = on_off_child(p, "hidden");
    f.widthBefore = read_style_table_measurement(p.child("w", "wBefore"));
    f.widthAfter = read_style_table_measurement(p.child("w", "wAfter"));
    read_common_row_fields(p, f);
    // A `trHeight` that yields nothing still produces a record, so the style is marked as setting
    // row properties.
    if (f == TableRowFormatting{} && !height) return std::nullopt;
    return f;
}

std::optional<TableCellFormatting> read_cell_properties(const XmlElement* tcPr) {
    if (!tcPr) return std::nullopt;
    const XmlElement& p = *tcPr;
    TableCellFormatting f;
    f.width = read_table_measurement(p.child("w", "tcW"));
    f.margins = read_cell_margins(p.child("w", "tcMar"));
    f.shading = read_table_shading(p.child("w", "shd"));
    if (auto span = child_val_number(p, "gridSpan"); span && *span > 1) f.gridSpan = span;
    f.fitText = on_only(p, "tcFitText");
    f.noWrap = on_only(p, "noWrap");
    f.hideMark = on_only(p, "hideMark");
    const XmlElement* conditional = p.child("w", "cnfStyle");
    f.conditionalFormat = read_conditional_format(conditional);
    read_common_cell_fields(p, f);
    UnreadChildren unread(p, CELL_PROPERTY_NAMES);
    static constexpr std::string_view MARKS[] = {"cellIns", "cellDel", "cellMerge"};
    keep_unread_marks(p, MARKS, cell_structural_marks(p), unread);
    keep_conditional_format_as_written(conditional, f, unread);
    unread.keep_unless(f.gridSpan.has_value(), "gridSpan");
    unread.keep_unless(f.fitText.has_value(), "tcFitText");
    unread.keep_unless(f.noWrap.has_value(), "noWrap");
    unread.keep_unless(f.hideMark.has_value(), "hideMark");
    f.extraElements = unread.take();
    f.keptAttributes = own_attributes(p, unread);
    if (f == TableCellFormatting{}) return std::nullopt;
    return f;
}

std::optional<TableCellFormatting> read_style_cell_properties(const XmlElement* tcPr) {
    if (!tcPr) return std::nullopt;
    const XmlElement& p = *tcPr;
    TableCellFormatting f;
    f.width = read_style_table_measurement(p.child("w", "tcW"));
    f.margins = read_style_cell_margins(p.child("w", "tcMar"));
    f.shading = read_shading(p.child("w", "shd"));
    // The style reader takes any span number, 1 included.
    f.gridSpan = child_val_number(p, "gridSpan");
    f.fitText = on_off_child(p, "tcFitText");
    f.noWrap = on_off_child(p, "noWrap");
    f.hideMark = on_off_child(p, "hideMark");
    read_common_cell_fields(p, f);
    // Even when nothing was read, a width, borders, margins or shading element still yields an
    // empty record rather than nullopt.
    if (f != TableCellFormatting{}) return f;
    for (std::string_view name : {"tcW", "tcBorders", "tcMar", "shd"})
        if (p.child("w", name)) return f;
    return std::nullopt;
}

}  // namespace docx_parse
