#include "docx_edit/seed/control_records.hpp"

#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/run_seeding.hpp"

namespace docx_edit::seed {

namespace {

constexpr std::string_view COPIED_KEYS[] = {"sdtType",
                                            "id",
                                            "alias",
                                            "tag",
                                            "lock",
                                            "placeholder",
                                            "dateFormat",
                                            "checked",
                                            "multiLine",
                                            "rawPropertiesXml",
                                            "rawEndPropertiesXml"};

}  // namespace

AttributeMap control_properties_record(const JsonValue* properties, const JsonTextMap& text_map) {
    const JsonValue* source = is_filled_object(properties) ? properties : nullptr;
    JsonObject record;
    for (std::string_view key : COPIED_KEYS)
        record.insert_or_assign(std::string(key), copy_or_null(member(source, key)));
    const JsonValue* showing = member(source, "showingPlaceholder");
    record.insert_or_assign("showingPlaceholder",
                            JsonValue(showing && showing->is_bool() && showing->as_bool()));
    for (std::string_view key : {"listItems", "dataBinding"}) {
        const JsonValue* value = member(source, key);
        record.insert_or_assign(
            std::string(key),
            value ? JsonValue(declaration_order_text(*value, text_map)) : JsonValue());
    }
    return attribute_value_of(JsonValue(std::move(record)));
}

void push_content_entry(platform::json::Array& entries, SeedItem item) {
    JsonValue attrs(std::move(item.attributes));
    JsonObject entry;
    if (EmbeddedRecord* embed = std::get_if<EmbeddedRecord>(&item.content)) {
        entry.append_sorted("attrs", std::move(attrs));
        entry.append_sorted("kind", JsonValue(embed->kind));
        entry.append_sorted("payload", JsonValue(std::move(embed->record)));
        entries.push_back(JsonValue(std::move(entry)));
        return;
    }
    std::string& text = std::get<std::string>(item.content);
    if (text == "\t") {
        entry.append_sorted("attrs", std::move(attrs));
        entry.append_sorted("kind", JsonValue("tab"));
        entries.push_back(JsonValue(std::move(entry)));
        return;
    }
    if (!entries.empty()) {
        JsonValue& last = entries[entries.size() - 1];
        const JsonValue* last_attrs = member(last, "attrs");
        if (text_member(&last, "kind") == "text" && last_attrs && *last_attrs == attrs) {
            std::string joined(text_member(&last, "text").value_or(""));
            joined += text;
            last.as_object().insert_or_assign("text", JsonValue(std::move(joined)));
            return;
        }
    }
    entry.append_sorted("attrs", std::move(attrs));
    entry.append_sorted("kind", JsonValue("text"));
    entry.append_sorted("text", JsonValue(std::move(text)));
    entries.push_back(JsonValue(std::move(entry)));
}

AttributeMap inline_control_record(const JsonValue& control, const JsonValue* base,
                                   const StyleContext& styles, const JsonTextMap& text_map) {
    platform::json::Array entries;
    for (const JsonValue& element : array_items(member(control, "content"))) {
        const auto type = text_member(&element, "type");
        if (type == "run") {
            for (SeedItem& item :
                 seed_run(element, base, styles.styles_by_id, std::nullopt, {}, text_map))
                push_content_entry(entries, std::move(item));
        } else if (type == "hyperlink") {
            for (SeedItem& item : hyperlink_items(element, base, styles.styles_by_id, {}, text_map))
                push_content_entry(entries, std::move(item));
        } else if (type == "inlineSdt") {
            push_content_entry(
                entries, embed_item("sdt", inline_control_record(element, base, styles, text_map),
                                    {}, std::nullopt));
        } else if (type == "simpleField" || type == "complexField") {
            push_content_entry(entries, field_item(element, base, text_map));
        } else if (type == "mathEquation") {
            push_content_entry(entries,
                               embed_item("math", math_payload(element), {}, std::nullopt));
        }
    }
    static const JsonValue null_value;
    const JsonValue* properties = member(control, "properties");
    AttributeMap record = control_properties_record(properties, text_map);
    record.insert_or_assign(
        "propertiesJson",
        JsonValue(declaration_order_text(properties ? *properties : null_value, text_map)));
    record.insert_or_assign("content", JsonValue(std::move(entries)));
    return record;
}

}  // namespace docx_edit::seed
