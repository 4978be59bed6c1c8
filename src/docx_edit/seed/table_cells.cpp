/*
 * Builds one table cell's attribute map and content for seeding, from either the cell's JSON form
 * or its parsed record. Each path reads the cell into a CellValues: its original formatting,
 * resolved fill, own borders, span, margins, wrap, text direction, alignment, width,
 * structural-change marker and property changes. cell_seed then writes these as one key-ordered
 * object. It gives a cell that states no width its percentage share of the grid, and lays the
 * table's edge or inside borders under the cell's own. The change-info and margin helpers turn
 * either form's values into the same JSON shapes.
 */
#include "docx_edit/seed/table_cells.hpp"

#include <cmath>
#include <optional>

#include "docx_edit/seed/cell_fill.hpp"
#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/seed_numbers.hpp"
#include "docx_parse/model_json/borders_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/property_changes_json.hpp"
#include "docx_parse/model_json/table_formatting_json.hpp"

namespace docx_edit::seed {

namespace {

namespace json = platform::json;

// Each side takes the table's outer border when the cell sits on that edge and the inside border
// otherwise. For example, a cell in the first row but not the last gets "top" from the table's
// "top" and "bottom" from "insideH". The cell's own borders are then passed to
// merge_object_members after these inherited ones.
JsonValue effective_borders(const JsonValue* own, const CellGridContext& context) {
    std::optional<JsonValue> inherited;
    // A missing or non-object table border set inherits nothing, leaving only the cell's own
    // borders.
    if (context.table_borders && context.table_borders->is_object()) {
        const JsonValue* t = context.table_borders;
        JsonObject sides;
        sides.append_sorted("bottom",
                            copy_or_null(member(t, context.last_row ? "bottom" : "insideH")));
        sides.append_sorted("left",
                            copy_or_null(member(t, context.first_column ? "left" : "insideV")));
        sides.append_sorted("right",
                            copy_or_null(member(t, context.last_column ? "right" : "insideV")));
        sides.append_sorted("top", copy_or_null(member(t, context.first_row ? "top" : "insideH")));
        inherited = JsonValue(std::move(sides));
    }
    // With neither source the borders attribute is null, not an empty object.
    if (!inherited && !own) return JsonValue();
    auto merged = merge_object_members(ptr(inherited), own);
    return merged ? std::move(*merged) : JsonValue();
}

// Only the three cell-level change types give a marker. Any other type, or a change that is not an
// object, gives none, and the cell then has no "cellMarker" attribute.
std::optional<JsonValue> cell_marker(const JsonValue* change) {
    if (!change || !change->is_object()) return std::nullopt;
    const auto type = text_member(change, "type");
    const char* kind = type == "tableCellInsertion"  ? "ins"
                       : type == "tableCellDeletion" ? "del"
                       : type == "tableCellMerge"    ? "merge"
                                                     : nullptr;
    if (!kind) return std::nullopt;
    JsonObject marker;
    marker.insert_or_assign("info", revision_info_record(member(change, "info")));
    marker.insert_or_assign("kind", JsonValue(kind));
    if (type == "tableCellMerge") {
        // A merge change without "vMerge" is marked "cont". An empty "vMergeOrig" is dropped just
        // like a missing one.
        marker.insert_or_assign("vMerge",
                                JsonValue(text_member(change, "vMerge").value_or("cont")));
        if (const auto orig = text_member(change, "vMergeOrig"); orig && !orig->empty())
            marker.insert_or_assign("vMergeOrig", JsonValue(*orig));
    }
    return JsonValue(std::move(marker));
}

// What a cell's attributes are made of, read from either form of the cell.
struct CellValues {
    JsonValue original;  // the cell's formatting, or null
    std::optional<std::string> fill;
    const JsonValue* own_borders = nullptr;
    // A cell without a numeric grid span covers one column.
    double colspan = 1.0;
    JsonValue margins;
    bool no_wrap = false;
    JsonValue text_direction;
    JsonValue vertical_align;
    // The width's value and type as the cell states them; a cell without
    // them takes its share of the grid.
    std::optional<JsonValue> width_value;
    std::optional<JsonValue> width_type;
    std::optional<JsonValue> marker;
    // Left absent for a cell with no changes or an empty list, so no "tcPrChange" key is written.
    std::optional<JsonValue> changes;  // a list with entries
};

TableCellSeed cell_seed(CellValues values, const CellGridContext& context) {
    // A grid share of 25 gives width 25 and type "pct". A non-finite share writes no width, yet
    // the type still becomes "pct" when the cell gives none, as it does when the cell states a
    // value but no type.
    if (!values.width_value && context.width_percent && std::isfinite(*context.width_percent))
        values.width_value = JsonValue(*context.width_percent);
    if (!values.width_type && context.width_percent) values.width_type = JsonValue("pct");

    // Every value first, then the members in key order: the object is made
    // at its size, each member appended.
    JsonObject first;
    // Twelve is the number of keys written below, so the object is sized once and never regrows.
    first.reserve(12);
    // These calls run in ascending key order; a new member belongs at its sorted place among them.
    first.append_sorted("_originalFormatting", std::move(values.original));
    // The resolved fill is written twice: once kept as the original resolved fill and once as the
    // background colour shown.
    if (values.fill) first.append_sorted("_originalResolvedFill", JsonValue(*values.fill));
    if (values.fill) first.append_sorted("backgroundColor", JsonValue(*values.fill));
    first.append_sorted("borders", effective_borders(values.own_borders, context));
    first.append_sorted("colspan", JsonValue(values.colspan));
    first.append_sorted("margins", std::move(values.margins));
    first.append_sorted("noWrap", JsonValue(values.no_wrap));
    first.append_sorted("rowspan", JsonValue(context.row_span));
    first.append_sorted("textDirection", std::move(values.text_direction));
    first.append_sorted("verticalAlign", std::move(values.vertical_align));
    if (values.width_value) first.append_sorted("width", std::move(*values.width_value));
    if (values.width_type) first.append_sorted("widthType", std::move(*values.width_type));

    TableCellSeed out;
    out.attributes = attribute_value_of(JsonValue(std::move(first)));
    // These three are put into the converted map directly and only when present, so a cell without
    // them has no such key at all.
    if (values.marker) out.attributes.insert_or_assign("cellMarker", std::move(*values.marker));
    if (values.changes) out.attributes.insert_or_assign("tcPrChange", std::move(*values.changes));
    // The header flag is only ever written as true; a non-header cell has no "header" key.
    if (context.header) out.attributes.insert_or_assign("header", JsonValue(true));
    return out;
}

}  // namespace

// The change's "id" is renamed "revisionId". A missing info object or member gives a null, so the
// record always has all three keys.
JsonValue revision_info_record(const JsonValue* info) {
    JsonObject record;
    record.append_sorted("author", copy_or_null(member(info, "author")));
    record.append_sorted("date", copy_or_null(member(info, "date")));
    record.append_sorted("revisionId", copy_or_null(member(info, "id")));
    return JsonValue(std::move(record));
}

// Explicit left and right win. Otherwise start and end are mapped by direction: start to left and
// end to right, or the reverse in a right-to-left table. For example, start 100 and end 200 in a
// right-to-left table give left 200 and right 100.
JsonValue margin_sides(const MarginSides& sides, bool rtl) {
    const std::optional<JsonValue>& left = sides.left ? sides.left : rtl ? sides.end : sides.start;
    const std::optional<JsonValue>& right =
        sides.right ? sides.right : rtl ? sides.start : sides.end;
    JsonObject out;
    out.append_sorted("bottom", copy_or_null(ptr(sides.bottom)));
    out.append_sorted("left", copy_or_null(ptr(left)));
    out.append_sorted("right", copy_or_null(ptr(right)));
    out.append_sorted("top", copy_or_null(ptr(sides.top)));
    return JsonValue(std::move(out));
}

// Only each side's "value" is kept and any other member of a side is dropped. Margins that are not
// an object give every side absent.
MarginSides margin_sides_of(const JsonValue* margins) {
    const JsonValue* sides = margins && margins->is_object() ? margins : nullptr;
    auto side = [&](std::string_view name) -> std::optional<JsonValue> {
        const JsonValue* value = member(member(sides, name), "value");
        return value ? std::optional(*value) : std::nullopt;
    };
    return MarginSides{side("top"),   side("bottom"), side("left"),
                       side("right"), side("start"),  side("end")};
}

MarginSides margin_sides_of(const docx_parse::CellMargins& margins) {
    auto side = [](const std::optional<docx_parse::TableMeasurement>& m) {
        // Only each measurement's number is kept, converted to JSON through F64; its type is
        // dropped, as in the JSON form.
        return m ? std::optional(json::F64.to_value(m->value)) : std::nullopt;
    };
    return MarginSides{side(margins.top),   side(margins.bottom), side(margins.left),
                       side(margins.right), side(margins.start),  side(margins.end)};
}

// A "formatting" that is not an object is still copied whole as the original formatting, while
// every other value is read as if there were no formatting.
TableCellSeed table_cell_attributes(const JsonValue& cell, const CellGridContext& context) {
    const JsonValue* given = member(cell, "formatting");
    const JsonValue* formatting = given && given->is_object() ? given : nullptr;
    const JsonValue* width = member(formatting, "width");
    const JsonValue* width_object = width && width->is_object() ? width : nullptr;
    const JsonValue* span = member(formatting, "gridSpan");
    const JsonValue* no_wrap = member(formatting, "noWrap");
    const JsonValue* margins = member(formatting, "margins");

    CellValues values;
    values.original = copy_or_null(given);
    values.fill = resolve_cell_fill(formatting, context.theme);
    values.own_borders = member(formatting, "borders");
    // A non-numeric gridSpan counts as 1. A numeric one is taken as it is, fractional or not.
    values.colspan = span && span->is_number() ? span->to_double() : 1.0;
    // The cell's own margins are resolved for the table's direction. Without them, the table's
    // cell margins are copied unchanged, or null when there are none.
    values.margins = margins ? margin_sides(margin_sides_of(margins), context.bidi)
                             : copy_or_null(context.table_cell_margins);
    // Only a JSON true sets noWrap; a string or number does not.
    values.no_wrap = no_wrap && no_wrap->is_bool() && no_wrap->as_bool();
    values.text_direction = copy_or_null(member(formatting, "textDirection"));
    values.vertical_align = copy_or_null(member(formatting, "verticalAlign"));
    // Width members are copied whatever their JSON type. A missing one leaves room for the grid
    // share in cell_seed.
    if (const JsonValue* value = member(width_object, "value")) values.width_value = *value;
    if (const JsonValue* type = member(width_object, "type")) values.width_type = *type;
    values.marker = cell_marker(member(cell, "structuralChange"));
    if (const auto* changes = as_array(member(cell, "propertyChanges"));
        changes && !changes->empty())
        values.changes = JsonValue(*changes);

    TableCellSeed out = cell_seed(std::move(values), context);
    // The span points into the given cell, which must outlive the returned seed.
    const auto content = array_items(member(cell, "content"));
    out.content = content.empty() ? empty_cell_content() : content;
    return out;
}

TableCellSeed table_cell_attributes(const docx_parse::TableCell& cell,
                                    const CellGridContext& context) {
    CellValues values;
    std::optional<JsonValue> own_borders;
    // Without formatting, only the table's cell margins apply, and every other value keeps its
    // CellValues default.
    if (const docx_parse::TableCellFormatting* f = cell.formatting ? &*cell.formatting : nullptr) {
        values.original = docx_parse::TABLE_CELL_FORMATTING.to_value(*f);
        values.fill = resolve_cell_fill(*f, context.theme);
        // The converted borders are held in a local variable so that the pointer stored at the
        // own_borders step stays valid through cell_seed.
        if (f->borders) own_borders = docx_parse::BORDERS.to_value(*f->borders);
        // A non-finite grid span leaves the default span of 1.
        if (f->gridSpan && std::isfinite(*f->gridSpan)) values.colspan = *f->gridSpan;
        values.margins = f->margins ? margin_sides(margin_sides_of(*f->margins), context.bidi)
                                    : copy_or_null(context.table_cell_margins);
        values.no_wrap = f->noWrap.value_or(false);
        if (f->textDirection) values.text_direction = JsonValue(*f->textDirection);
        if (f->verticalAlign) values.vertical_align = JsonValue(f->verticalAlign->text());
        if (f->width) {
            values.width_value = json::F64.to_value(f->width->value);
            values.width_type = JsonValue(f->width->type);
        }
    } else {
        values.margins = copy_or_null(context.table_cell_margins);
    }
    values.own_borders = ptr(own_borders);
    if (cell.structuralChange) {
        // The record's change is converted to JSON so that one marker builder reads both forms the
        // same way.
        const JsonValue change =
            docx_parse::TABLE_STRUCTURAL_CHANGE_INFO.to_value(*cell.structuralChange);
        values.marker = cell_marker(&change);
    }
    if (cell.propertyChanges && !cell.propertyChanges->empty()) {
        json::Array changes;
        for (const auto& change : *cell.propertyChanges)
            changes.push_back(docx_parse::TABLE_CELL_PROPERTY_CHANGE.to_value(change));
        values.changes = JsonValue(std::move(changes));
    }
    TableCellSeed out = cell_seed(std::move(values), context);
    // The record's blocks are seeded by the caller; the placeholder paragraph stands in for them
    // here.
    out.content = empty_cell_content();
    return out;
}

std::span<const JsonValue> empty_cell_content() {
    // Built on the first call and kept for the program's life, so every span this function returns
    // stays valid. It is one paragraph with an empty content list.
    static const JsonValue paragraphs = [] {
        JsonObject paragraph;
        paragraph.append_sorted("content", JsonValue(platform::json::Array()));
        paragraph.append_sorted("type", JsonValue("paragraph"));
        platform::json::Array list;
        list.push_back(JsonValue(std::move(paragraph)));
        return JsonValue(std::move(list));
    }();
    return array_items(&paragraphs);
}

}  // namespace docx_edit::seed
