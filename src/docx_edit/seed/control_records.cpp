#include "docx_edit/seed/control_records.hpp"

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

}  // namespace docx_edit::seed
