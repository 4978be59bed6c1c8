/*
 * Writes one object member per call through TextWriter's chained key-then-value calls. Each step
 * writes the key first and then the value in the form its type needs. An optional step writes null
 * for an absent value rather than skipping the key. A free value or string can also be written
 * without a key, as an array element or at top level.
 */
#pragma once
// The entry steps of the layout-side JSON writers: each writes one member of
// the object under construction (comma, key, colon, value). A float that is
// not finite is written null; an absent optional handed to a step is null.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/text_writer.hpp"
#include "platform/json/value.hpp"

namespace platform::json {

inline void write_str_entry(TextWriter& w, std::string_view key, std::string_view value) {
    w.key(key).string(value);
}
// The body is identical to write_str_entry, so both produce the same output.
inline void write_raw_str_entry(TextWriter& w, std::string_view key, std::string_view value) {
    w.key(key).string(value);
}
inline void write_opt_str_entry(TextWriter& w, std::string_view key,
                                const std::optional<std::string>& value) {
    w.key(key).opt_string(value);
}
inline void write_f64_entry(TextWriter& w, std::string_view key, double value) {
    w.key(key).f64(value);
}
inline void write_opt_f64_entry(TextWriter& w, std::string_view key, std::optional<double> value) {
    w.key(key).opt_f64(value);
}
// A JSON number as held: integer form for integers, float form for floats.
inline void write_number_entry(TextWriter& w, std::string_view key, const Value& number) {
    w.key(key).value(number);
}
inline void write_opt_number_entry(TextWriter& w, std::string_view key,
                                   const std::optional<Value>& number) {
    // The void casts let the conditional choose between two calls whose return types differ. Both
    // arms write the key, so an absent number still emits the member, for example "k":null.
    number ? void(w.key(key).value(*number)) : void(w.key(key).null());
}
inline void write_bool_entry(TextWriter& w, std::string_view key, bool value) {
    w.key(key).boolean(value);
}
inline void write_opt_bool_entry(TextWriter& w, std::string_view key, std::optional<bool> value) {
    w.key(key).opt_bool(value);
}
inline void write_u8_entry(TextWriter& w, std::string_view key, std::uint8_t value) {
    // The u8 and u32 steps widen their value to u64, so every unsigned value is written through
    // the same integer form.
    w.key(key).u64(value);
}
inline void write_u32_entry(TextWriter& w, std::string_view key, std::uint32_t value) {
    w.key(key).u64(value);
}
inline void write_u64_entry(TextWriter& w, std::string_view key, std::uint64_t value) {
    w.key(key).u64(value);
}
// T is any unsigned type that converts to u64. The u8, u32 and u64 wrappers below all route
// through this template.
template <class T>
void write_opt_unsigned_entry(TextWriter& w, std::string_view key, std::optional<T> value) {
    value ? void(w.key(key).u64(*value)) : void(w.key(key).null());
}
inline void write_opt_u8_entry(TextWriter& w, std::string_view key,
                               std::optional<std::uint8_t> value) {
    write_opt_unsigned_entry(w, key, value);
}
inline void write_opt_u32_entry(TextWriter& w, std::string_view key,
                                std::optional<std::uint32_t> value) {
    write_opt_unsigned_entry(w, key, value);
}
inline void write_opt_u64_entry(TextWriter& w, std::string_view key,
                                std::optional<std::uint64_t> value) {
    write_opt_unsigned_entry(w, key, value);
}
inline void write_opt_i64_entry(TextWriter& w, std::string_view key,
                                std::optional<std::int64_t> value) {
    value ? void(w.key(key).i64(*value)) : void(w.key(key).null());
}
inline void write_value_list_entry(TextWriter& w, std::string_view key,
                                   std::span<const Value> values) {
    // An empty span writes [], which is distinct from the null that the optional list step writes.
    w.key(key).begin_array();
    for (const auto& v : values) w.value(v);
    w.end_array();
}
inline void write_opt_value_entry(TextWriter& w, std::string_view key,
                                  const std::optional<Value>& value) {
    value ? void(w.key(key).value(*value)) : void(w.key(key).null());
}
inline void write_opt_value_list_entry(TextWriter& w, std::string_view key,
                                       const std::optional<std::vector<Value>>& values) {
    // An absent list is written as null, not as an empty array, so readers can tell absent from
    // empty.
    if (!values) {
        w.key(key).null();
        return;
    }
    write_value_list_entry(w, key, *values);
}
inline void write_opt_f64_list_entry(TextWriter& w, std::string_view key,
                                     const std::optional<std::vector<double>>& values) {
    // Unlike the other steps, this one hands the key to the writer's own field method instead of
    // calling key first.
    w.field_opt_f64_list(key, values);
}

// One JSON string literal, or one free value (objects in key order).
inline void write_json_string(TextWriter& w, std::string_view text) {
    // No key is written, so the caller must be positioned where a bare value is allowed.
    w.string(text);
}
inline void write_json_value(TextWriter& w, const Value& value) {
    w.value(value);
}

}  // namespace platform::json
