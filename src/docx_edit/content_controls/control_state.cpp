/*
 * Reads the state of a content-control record stored as a CRDT value map: its sdt type, whether it
 * holds a text value, and the text values of controls nested in its "content" tree. Lookups go
 * through optional text entries, so a missing or non-text key becomes nullopt and never an error.
 * The nested walk turns each item's payload into a record with "_kind" taken from the item's
 * "kind", so nested controls pass the same checks as top-level ones. control_state_includes
 * compares the record's own value first, then checks that the nested values are contained by path.
 */
#include "docx_edit/content_controls/control_state.hpp"

#include <algorithm>

#include "platform/json/text_reader.hpp"

namespace docx_edit {
namespace {

using platform::crdt::Value;
using platform::crdt::ValueMap;

const Value* entry(const ValueMap& record, std::string_view key) {
    const auto it = record.find(std::string(key));
    return it == record.end() ? nullptr : &it->second;
}

std::optional<std::string_view> text_entry(const ValueMap& record, std::string_view key) {
    const Value* value = entry(record, key);
    return value ? value->as_string() : std::nullopt;
}

// The JSON is read only for an "sdt" kind. An oversized, unparsable or non-object payload, or one
// whose "sdtType" is missing or not a string, gives nullopt, and the caller falls back.
std::optional<std::string> type_from_properties_json(std::optional<std::string_view> kind,
                                                     const ValueMap& record) {
    const auto json = text_entry(record, "propertiesJson");
    if (!kind || *kind != "sdt" || !json ||
        json->size() > MAX_PROPERTIES_JSON_BYTES)
        return std::nullopt;
    auto parsed = platform::json::parse_value(*json);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto* type = parsed->as_object().find("sdtType");
    if (type == nullptr || !type->is_string()) return std::nullopt;
    return std::string(type->as_string());
}

std::vector<NestedControlValue> nested_values(const ValueMap& record) {
    std::vector<NestedControlValue> out;
    std::vector<std::uint64_t> path;
    collect_nested_control_values(entry(record, "content"), path, out);
    return out;
}

// Two records that both lack a text "_kind" compare equal, since both sides are nullopt.
bool same_kind_text(const ValueMap& a, const ValueMap& b) {
    return text_entry(a, "_kind") == text_entry(b, "_kind");
}

}  // namespace

// Example: an "sdt" record with propertiesJson {"sdtType":"date"} gives "date" even when its own
// "sdtType" says "plainText". A "blockSdt" record skips the JSON and uses its own "sdtType".
std::string control_sdt_type(const ValueMap& record) {
    if (auto type = type_from_properties_json(text_entry(record, "_kind"), record))
        return std::move(*type);
    if (const auto type = text_entry(record, "sdtType")) return std::string(*type);
    return "richText";
}

bool control_has_text_value(const ValueMap& record) {
    const auto kind = text_entry(record, "_kind");
    if (!kind || (*kind != "blockSdt" && *kind != "sdt")) return false;
    const Value* value = entry(record, "value");
    // A stored null or undefined counts as no value, so such a control never contributes a nested
    // value.
    if (value == nullptr || value->is_null() || value->is_undefined()) return false;
    const std::string type = control_sdt_type(record);
    return type == "richText" || type == "plainText";
}

// Recursion follows the record's own nesting of "content" arrays, which the
// seeding bounds by the model's nesting limit.
void collect_nested_control_values(const Value* content, std::vector<std::uint64_t>& path,
                                   std::vector<NestedControlValue>& out) {
    const auto* items = content ? content->as_array() : nullptr;
    if (items == nullptr) return;
    for (std::uint64_t i = 0; i < items->size(); ++i) {
        const ValueMap* item = (*items)[i].as_map();
        if (item == nullptr || item->empty()) continue;
        const Value* payload_value = entry(*item, "payload");
        const ValueMap* payload = payload_value ? payload_value->as_map() : nullptr;
        if (payload == nullptr) continue;
        path.push_back(i);
        // The payload is copied so "_kind" can be set without changing the document's record. The
        // item's "kind" replaces any "_kind" already in the payload.
        ValueMap record = *payload;
        if (const Value* kind = entry(*item, "kind")) record.insert_or_assign("_kind", *kind);
        if (control_has_text_value(record))
            out.push_back({path, {record.at("value"), Value(control_sdt_type(record))}});
        // The recursion runs with i still on the path, so a child at index 2 inside item 0 gets
        // path {0, 2}.
        collect_nested_control_values(entry(*payload, "content"), path, out);
        path.pop_back();
    }
}

bool control_state_includes(const ValueMap& first, const ValueMap& second) {
    if (control_has_text_value(second)) {
        if (!control_has_text_value(first)) return false;
        if (!(first.at("value") == second.at("value"))) return false;
        // A "blockSdt" and an "sdt" with an equal value and type still differ here.
        if (!same_kind_text(first, second)) return false;
        if (control_sdt_type(first) != control_sdt_type(second)) return false;
    }
    // When second has no text value of its own, only its nested values are checked. A value found
    // at another path counts as missing, because both path and pair must match.
    const auto held = nested_values(first);
    for (const NestedControlValue& wanted : nested_values(second))
        if (std::find(held.begin(), held.end(), wanted) == held.end()) return false;
    return true;
}

}  // namespace docx_edit
