/*
 * Turns a field's JSON into seed items, projecting the simple fields and hyperlinks inside a
 * complex field's code and result out as items of their own when its instruction is not all
 * digits. Each projected element carries a number, its items are tagged with a "fieldResult" place
 * naming the field's content index and that number, and records of them are gathered as children
 * in the field's "resultProjection". The field itself follows as one embed item whose
 * "fieldResult" holds only the result's runs and whose "fieldData" is the field's
 * declaration-order text.
 */
#include "docx_edit/seed/field_projection.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/field_records.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_edit::seed {

namespace {

struct ProjectionElement {
    std::int64_t number;
    const JsonValue* element;
};

// Code elements are numbered downward from -1 and result elements upward from 0, so two code and
// three result elements give -1, -2, 0, 1, 2, with code first.
std::vector<ProjectionElement> projection_elements(const JsonValue& field) {
    std::vector<ProjectionElement> out;
    std::int64_t code = -1;
    for (const JsonValue& element : array_items(member(member(field, "structuredCode"), "inline")))
        out.push_back({code--, &element});
    std::int64_t result = 0;
    for (const JsonValue& element :
         array_items(member(member(field, "structuredResult"), "inline")))
        out.push_back({result++, &element});
    return out;
}

bool is_projected(const JsonValue& element) {
    return has_type(&element, "simpleField") || has_type(&element, "hyperlink");
}


JsonValue item_record(const SeedItem& item) {
    JsonObject record;
    record.append_sorted("attributes", JsonValue(item.attributes));
    if (const EmbeddedRecord* embed = item.embed()) {
        record.append_sorted("embedKind", JsonValue(embed->kind));
        record.append_sorted("kind", JsonValue("embed"));
        record.append_sorted("payload", JsonValue(embed->record));
    } else {
        record.append_sorted("kind", JsonValue("text"));
        record.append_sorted("text", JsonValue(*item.text()));
    }
    return JsonValue(std::move(record));
}

}  // namespace

// Only an instruction that is all ASCII digits after trimming blocks projection: "  42 " gives
// false, while "PAGE" and an empty one give true.
bool instruction_allows_projection(std::string_view written) {
    const std::string_view instruction = platform::unicode::trim_unicode_space(written);
    return instruction.empty() ||
           !std::ranges::all_of(instruction, [](char c) { return c >= '0' && c <= '9'; });
}

void add_projected_items(std::int64_t number, SeedItems made, std::size_t content_index,
                         platform::json::Array& children, SeedItems& items) {
    platform::json::Array records;
    // The records are made before "fieldResult" is added below, so a child's items do not carry
    // their own place.
    for (const SeedItem& item : made) records.push_back(item_record(item));
    JsonObject child;
    child.append_sorted("index", JsonValue(number));
    child.append_sorted("items", JsonValue(std::move(records)));
    children.push_back(JsonValue(std::move(child)));
    for (SeedItem& item : made) {
        JsonObject place;
        place.append_sorted("id", JsonValue(std::uint64_t{content_index}));
        place.append_sorted("index", JsonValue(number));
        item.attributes.insert_or_assign("fieldResult", JsonValue(std::move(place)));
        items.push_back(std::move(item));
    }
}

SeedItem projected_field_item(FieldRecord record, std::string field_data,
                              platform::json::Array children, std::size_t content_index) {
    record.record.insert_or_assign("fieldData", JsonValue(std::move(field_data)));
    JsonObject projection;
    projection.append_sorted("children", JsonValue(std::move(children)));
    projection.append_sorted("id", JsonValue(std::uint64_t{content_index}));
    record.record.insert_or_assign("resultProjection", JsonValue(std::move(projection)));
    return embed_item("field", std::move(record.record), std::move(record.marks), std::nullopt);
}

SeedItems field_items(const JsonValue& field, const JsonValue* base, const StylesById& styles,
                      std::size_t content_index) {
    SeedItems items;
    const std::vector<ProjectionElement> elements = projection_elements(field);
    const bool projected =
        has_type(&field, "complexField") &&
        instruction_allows_projection(text_member(&field, "instruction").value_or("")) &&
        std::ranges::any_of(elements,
                            [](const ProjectionElement& e) { return is_projected(*e.element); });
    if (!projected) {
        items.push_back(field_item(field, base));
        return items;
    }

    platform::json::Array children;
    for (const ProjectionElement& e : elements) {
        if (!is_projected(*e.element)) continue;
        SeedItems made;
        if (has_type(e.element, "hyperlink"))
            made = hyperlink_items(*e.element, base, styles, {});
        else
            made.push_back(field_item(*e.element, base));
        add_projected_items(e.number, std::move(made), content_index, children, items);
    }

    // A copy, so the field's own "fieldResult" is replaced only in the shown record, by the runs
    // of its result; a non-object field is left as it stands.
    JsonValue shown = field;
    platform::json::Array result_runs;
    for (const JsonValue& element :
         array_items(member(member(field, "structuredResult"), "inline")))
        if (has_type(&element, "run")) result_runs.push_back(element);
    if (shown.is_object())
        shown.as_object().insert_or_assign("fieldResult", JsonValue(std::move(result_runs)));
    // The field item comes after every projected item, and its fieldData is taken from the
    // unchanged field, not from the shown copy.
    items.push_back(projected_field_item(field_record(shown, base),
                                         declaration_order_text(field, KeptRecord::Field),
                                         std::move(children), content_index));
    return items;
}

}  // namespace docx_edit::seed
