#include "docx_edit/seed/declaration_order.hpp"

#include <vector>

#include "docx_edit/seed/value_texts.hpp"

namespace docx_edit::seed {

namespace json = platform::json;

namespace {

const json::Content* first_member(const json::Content::Map& map, std::string_view key) {
    for (const auto& entry : map)
        if (entry.key == key) return &entry.value;
    return nullptr;
}

std::optional<std::string_view> first_text_type(const json::Content::Map& map) {
    for (const auto& entry : map)
        if (entry.key == "type" && entry.value.kind() == json::Kind::String)
            return entry.value.as_string();
    return std::nullopt;
}

void record_object(const json::Content& object, const json::Content::Map& map, JsonTextMap& texts) {
    const auto type = first_text_type(map);
    if (!type) return;
    if (*type == "shape" || *type == "chart" || *type == "simpleField" || *type == "complexField") {
        canonical_drawing_json(object, texts);
    } else if (*type == "blockSdt" || *type == "inlineSdt") {
        const json::Content* properties = first_member(map, "properties");
        if (!properties) return;
        canonical_drawing_json(*properties, texts);
        if (properties->kind() != json::Kind::Object) return;
        for (const auto& entry : properties->as_map())
            if (entry.key == "dataBinding" || entry.key == "listItems")
                canonical_drawing_json(entry.value, texts);
    }
}

void strip_source_ordinals(JsonValue& value) {
    std::vector<JsonValue*> pending{&value};
    while (!pending.empty()) {
        JsonValue* current = pending.back();
        pending.pop_back();
        if (current->is_array()) {
            for (JsonValue& element : current->as_array()) pending.push_back(&element);
        } else if (current->is_object()) {
            current->as_object().erase("sourceOrdinal");
            for (auto& m : current->as_object()) pending.push_back(&m.value);
        }
    }
}

}  // namespace

void walk_values(const json::Content& value, JsonTextMap& map) {
    // Pre-order with an explicit stack: the first object met with a key wins.
    std::vector<const json::Content*> pending{&value};
    while (!pending.empty()) {
        const json::Content* current = pending.back();
        pending.pop_back();
        if (current->kind() == json::Kind::Array) {
            const auto& elements = current->as_sequence();
            for (auto it = elements.rbegin(); it != elements.rend(); ++it) pending.push_back(&*it);
        } else if (current->kind() == json::Kind::Object) {
            const auto& entries = current->as_map();
            record_object(*current, entries, map);
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
                pending.push_back(&it->value);
        }
    }
}

void canonical_drawing_json(const json::Content& value, JsonTextMap& map) {
    std::string key = json_value_to_text(json::to_value(value));
    if (map.contains(key)) return;
    map.emplace(std::move(key), json_scalar_to_text(value));
}

std::string declaration_order_text(const JsonValue& value, const JsonTextMap& map) {
    JsonValue stripped = value;
    strip_source_ordinals(stripped);
    if (!map.empty()) {
        if (auto found = map.find(json_value_to_text(stripped)); found != map.end())
            return found->second;
    }
    return json_value_text(stripped);
}

}  // namespace docx_edit::seed
