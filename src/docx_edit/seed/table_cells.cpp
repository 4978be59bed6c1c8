#include "docx_edit/seed/table_cells.hpp"

#include <cmath>
#include <optional>

#include "docx_edit/seed/cell_fill.hpp"
#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/seed_numbers.hpp"

namespace docx_edit::seed {

namespace {

JsonValue value_of_side(const JsonValue* sides, std::string_view side) {
    return copy_or_null(member(member(sides, side), "value"));
}

JsonValue effective_borders(const JsonValue* own, const CellGridContext& context) {
    std::optional<JsonValue> inherited;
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
    if (!inherited && !own) return JsonValue();
    auto merged = merge_object_members(ptr(inherited), own);
    return merged ? std::move(*merged) : JsonValue();
}

JsonValue cell_margins(const JsonValue* formatting, const CellGridContext& context) {
    const JsonValue* margins = member(formatting, "margins");
    if (!margins) return copy_or_null(context.table_cell_margins);
    const JsonValue* sides = margins->is_object() ? margins : nullptr;
    auto side_value = [&](std::string_view side) -> const JsonValue* {
        return member(member(sides, side), "value");
    };
    const JsonValue* left = side_value("left");
    if (!left) left = side_value(context.bidi ? "end" : "start");
    const JsonValue* right = side_value("right");
    if (!right) right = side_value(context.bidi ? "start" : "end");
    JsonObject out;
    out.append_sorted("bottom", value_of_side(sides, "bottom"));
    out.append_sorted("left", copy_or_null(left));
    out.append_sorted("right", copy_or_null(right));
    out.append_sorted("top", value_of_side(sides, "top"));
    return JsonValue(std::move(out));
}

std::optional<JsonValue> cell_marker(const JsonValue& cell) {
    const JsonValue* change = member(cell, "structuralChange");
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
        marker.insert_or_assign("vMerge",
                                JsonValue(text_member(change, "vMerge").value_or("cont")));
        if (const auto orig = text_member(change, "vMergeOrig"); orig && !orig->empty())
            marker.insert_or_assign("vMergeOrig", JsonValue(*orig));
    }
    return JsonValue(std::move(marker));
}

}  // namespace

JsonValue revision_info_record(const JsonValue* info) {
    JsonObject record;
    record.append_sorted("author", copy_or_null(member(info, "author")));
    record.append_sorted("date", copy_or_null(member(info, "date")));
    record.append_sorted("revisionId", copy_or_null(member(info, "id")));
    return JsonValue(std::move(record));
}

TableCellSeed table_cell_attributes(const JsonValue& cell, const CellGridContext& context) {
    const JsonValue* given = member(cell, "formatting");
    const JsonValue* formatting = given && given->is_object() ? given : nullptr;
    const JsonValue* width = member(formatting, "width");
    const JsonValue* width_object = width && width->is_object() ? width : nullptr;

    // Every value first, then the members in key order: the object is made
    // at its size, each member appended.
    const JsonValue* span = member(formatting, "gridSpan");
    const double colspan = span && span->is_number() ? span->to_double() : 1.0;
    std::optional<JsonValue> width_value;
    if (const JsonValue* value = member(width_object, "value"))
        width_value = *value;
    else if (context.width_percent && std::isfinite(*context.width_percent))
        width_value = JsonValue(*context.width_percent);
    std::optional<JsonValue> width_type;
    if (const JsonValue* type = member(width_object, "type"))
        width_type = *type;
    else if (context.width_percent)
        width_type = JsonValue("pct");
    const auto fill = resolve_cell_fill(formatting, context.theme);
    const JsonValue* no_wrap = member(formatting, "noWrap");

    JsonObject first;
    first.reserve(12);
    first.append_sorted("_originalFormatting", copy_or_null(member(cell, "formatting")));
    if (fill) first.append_sorted("_originalResolvedFill", JsonValue(*fill));
    if (fill) first.append_sorted("backgroundColor", JsonValue(*fill));
    first.append_sorted("borders", effective_borders(member(formatting, "borders"), context));
    first.append_sorted("colspan", JsonValue(colspan));
    first.append_sorted("margins", cell_margins(formatting, context));
    first.append_sorted("noWrap", JsonValue(no_wrap && no_wrap->is_bool() && no_wrap->as_bool()));
    first.append_sorted("rowspan", JsonValue(context.row_span));
    first.append_sorted("textDirection", copy_or_null(member(formatting, "textDirection")));
    first.append_sorted("verticalAlign", copy_or_null(member(formatting, "verticalAlign")));
    if (width_value) first.append_sorted("width", std::move(*width_value));
    if (width_type) first.append_sorted("widthType", std::move(*width_type));

    TableCellSeed out;
    out.attributes = attribute_value_of(JsonValue(std::move(first)));
    if (auto marker = cell_marker(cell))
        out.attributes.insert_or_assign("cellMarker", std::move(*marker));
    if (const auto* changes = as_array(member(cell, "propertyChanges"));
        changes && !changes->empty())
        out.attributes.insert_or_assign("tcPrChange", JsonValue(*changes));
    if (context.header) out.attributes.insert_or_assign("header", JsonValue(true));

    const auto content = array_items(member(cell, "content"));
    out.content = content.empty() ? empty_cell_content() : content;
    return out;
}

std::span<const JsonValue> empty_cell_content() {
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
