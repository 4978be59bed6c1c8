/*
 * Implements the attribute value rules. One generic walk rebuilds every object inside a JSON
 * value. It is used once to drop null members and once to shrink objects to exactly their member
 * count. `truthy` decides the flag test by the value's JSON kind.
 */
#include "docx_edit/seed/attribute_values.hpp"

#include <utility>
#include <vector>

#include "platform/core/small_stack.hpp"

namespace docx_edit::seed {

using platform::json::Kind;

namespace {

// Rebuilds every object of `value`, at any depth, with `rebuild`. An explicit
// stack: the value may be as deep as the JSON layer allows. Most values are
// scalars or small objects, whose walk allocates nothing.
template <class Rebuild>
JsonValue rebuild_objects(JsonValue value, Rebuild rebuild) {
    // The root is the first entry; arrays are walked into but never rebuilt themselves.
    platform::SmallStack<JsonValue*, 32> pending(&value);
    while (!pending.empty()) {
        JsonValue* current = pending.back();
        pending.pop_back();
        if (current->is_array()) {
            for (JsonValue& element : current->as_array()) pending.push_back(&element);
            continue;
        }
        if (!current->is_object()) continue;
        JsonObject& object = current->as_object();
        rebuild(object);
        // Members are pushed only after `rebuild` has replaced the object, so the pointers aim
        // into the new object's storage; pushing them first would leave pointers into storage the
        // move-assignment released.
        for (auto& m : object) pending.push_back(&m.value);
    }
    return value;
}

}  // namespace

JsonValue json_to_attribute_value(JsonValue value) {
    return rebuild_objects(std::move(value), [](JsonObject& object) {
        // The first pass only checks for nulls, so an object with none is left untouched. For
        // example, {"a":1,"b":null} becomes {"a":1}, while {"a":1} is not rebuilt.
        bool has_null = false;
        for (const auto& m : object) has_null = has_null || m.value.is_null();
        if (!has_null) return;
        JsonObject kept;
        kept.reserve(object.size());
        for (auto& m : object)
            if (!m.value.is_null()) kept.append_sorted(std::move(m.key), std::move(m.value));
        object = std::move(kept);
    });
}

JsonValue without_spare_room(JsonValue value) {
    return rebuild_objects(std::move(value), [](JsonObject& object) {
        JsonObject exact;
        // Reserving exactly the member count leaves the rebuilt object with no extra slot.
        exact.reserve(object.size());
        for (auto& m : object) exact.append_sorted(std::move(m.key), std::move(m.value));
        object = std::move(exact);
    });
}

JsonValue record_value_without_spare_room(const platform::json::RecordShape& shape,
                                          const void* record) {
    JsonObject object;
    platform::json::record_to_sized_object(shape, record, object);
    // `record_to_sized_object` already sizes the top object, so only nested objects and arrays
    // need the pass; scalar members are skipped.
    for (auto& m : object)
        if (m.value.is_object() || m.value.is_array())
            m.value = without_spare_room(std::move(m.value));
    return JsonValue(std::move(object));
}

AttributeMap attribute_value_of(JsonValue value) {
    // A string, number, array or null gives an empty map.
    if (!value.is_object()) return {};
    JsonValue converted = json_to_attribute_value(std::move(value));
    return std::move(converted.as_object());
}

bool truthy(const JsonValue* value) {
    if (!value) return false;
    switch (value->kind()) {
        case Kind::Null:
            return false;
        case Kind::Bool:
            return value->as_bool();
        case Kind::Unsigned:
            return value->as_unsigned() != 0;
        case Kind::Negative:
            // A negative number is never zero, so it is always true.
            return true;
        case Kind::Float:
            // NaN compares unequal to 0.0 and so counts as true; -0.0 compares equal and counts as
            // false.
            return !(value->as_float() == 0.0);  // NaN is true
        case Kind::String:
            return !value->as_string().empty();
        case Kind::Array:
        case Kind::Object:
            return true;
    }
    return false;
}

}  // namespace docx_edit::seed
