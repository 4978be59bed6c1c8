#pragma once
// Lookups in the model's JSON form as the seeding reads it: a member is
// present when its key exists, whatever its value; a member of the wrong kind
// counts as absent wherever a kind is asked for.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/small_stack.hpp"
#include "platform/json/value.hpp"

namespace docx_edit::seed {

using JsonValue = platform::json::Value;
using JsonObject = platform::json::Object;

// An optional value as a pointer, null when absent.
inline const JsonValue* ptr(const std::optional<JsonValue>& value) {
    return value ? &*value : nullptr;
}

// The member, or null when the value is no object or lacks the key.
inline const JsonValue* member(const JsonValue* value, std::string_view key) {
    return value ? value->find(key) : nullptr;
}
inline const JsonValue* member(const JsonValue& value, std::string_view key) {
    return value.find(key);
}

inline const JsonObject* as_object(const JsonValue* value) {
    return value && value->is_object() ? &value->as_object() : nullptr;
}
inline const platform::json::Array* as_array(const JsonValue* value) {
    return value && value->is_array() ? &value->as_array() : nullptr;
}
// The elements of an array, or none for any other value.
inline std::span<const JsonValue> array_items(const JsonValue* value) {
    if (!value || !value->is_array()) return {};
    return {value->as_array().begin(), value->as_array().size()};
}
inline std::optional<double> as_number(const JsonValue* value) {
    if (value && value->is_number()) return value->to_double();
    return std::nullopt;
}
inline std::optional<std::string_view> as_text(const JsonValue* value) {
    if (value && value->is_string()) return value->as_string();
    return std::nullopt;
}

// An object with at least one member.
inline bool is_filled_object(const JsonValue* value) {
    return value && value->is_object() && !value->as_object().empty();
}

inline std::optional<std::string_view> text_member(const JsonValue* value, std::string_view key) {
    return as_text(member(value, key));
}
inline bool has_type(const JsonValue* value, std::string_view type) {
    return text_member(value, "type") == type;
}

// A copy of the member, or null when it is missing.
inline JsonValue copy_or_null(const JsonValue* value) {
    return value ? *value : JsonValue();
}
// A copy of the member, or none when it is missing.
inline std::optional<JsonValue> copy_of(const JsonValue* value) {
    if (!value) return std::nullopt;
    return *value;
}

// A number equal to zero; any other kind is not zero.
inline bool is_number_zero(const JsonValue* value) {
    return value && value->is_number() && value->to_double() == 0.0;
}

// Whether any object below the value (the value included) passes `test`,
// looked at depth first without recursion; `test` returns true (found),
// false (look below) or nullopt (stop here). Arrays are looked through.
template <class Test>
bool any_below(const JsonValue& value, Test test) {
    // Called for every member of every record seeded: the usual few dozen
    // values waiting stay inside the stack, with no allocation.
    platform::SmallStack<const JsonValue*, 32> pending(&value);
    while (!pending.empty()) {
        const JsonValue* current = pending.back();
        pending.pop_back();
        if (current->is_array()) {
            for (const JsonValue& element : current->as_array()) pending.push_back(&element);
        } else if (current->is_object()) {
            const std::optional<bool> verdict = test(*current);
            if (verdict == true) return true;
            if (!verdict) continue;
            for (const auto& m : current->as_object()) pending.push_back(&m.value);
        }
    }
    return false;
}

}  // namespace docx_edit::seed
