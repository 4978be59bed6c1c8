/*
 * Builds one Object one key at a time: set_key stores a pending key and field_value consumes it,
 * and every typed helper goes through that pair by way of field. An entry whose key is already
 * present replaces the earlier one. Helpers that take an optional write null when it is empty, and
 * floats pass through float_value so that non-finite numbers become null. The static list builders
 * return arrays that callers can place with field or nest elsewhere, and end() moves the finished
 * object out of the writer.
 */
#include "platform/json/value_writer.hpp"

#include <cmath>

namespace platform::json {

Value float_value(double value) {
    // JSON has no spelling for NaN or the infinities, so they are stored as null; for example,
    // 1.0/0.0 yields Value().
    return std::isfinite(value) ? Value(value) : Value();
}

JsonValueWriter JsonValueWriter::begin_tagged_object(std::string_view tag_key,
                                                     std::string_view tag_value) {
    JsonValueWriter writer;
    // The tag is the first entry, so a later field under the same key would overwrite it.
    writer.field_str(tag_key, tag_value);
    return writer;
}

void JsonValueWriter::field_value(Value value) {
    // A value that arrives without a pending key is dropped, so a second field_value after a
    // single set_key writes nothing.
    if (!pending_key_) return;
    std::string key = std::move(*pending_key_);
    // Clearing the slot means each set_key serves exactly one value.
    pending_key_.reset();
    // A duplicate key replaces the earlier value instead of adding a second entry.
    object_.insert_or_assign(std::move(key), std::move(value));
}

void JsonValueWriter::field(std::string_view key, Value value) {
    set_key(key);
    field_value(std::move(value));
}

void JsonValueWriter::field_str(std::string_view key, std::string_view value) {
    field(key, Value(value));
}

void JsonValueWriter::field_opt_str(std::string_view key, const std::optional<std::string>& value) {
    field(key, value ? Value(*value) : Value());
}

void JsonValueWriter::field_bool(std::string_view key, bool value) {
    field(key, Value(value));
}

void JsonValueWriter::field_opt_bool(std::string_view key, std::optional<bool> value) {
    field(key, value ? Value(*value) : Value());
}

void JsonValueWriter::field_f64(std::string_view key, double value) {
    field(key, float_value(value));
}

void JsonValueWriter::field_opt_f64(std::string_view key, std::optional<double> value) {
    field(key, value ? float_value(*value) : Value());
}

void JsonValueWriter::field_u64(std::string_view key, std::uint64_t value) {
    field(key, Value(value));
}

void JsonValueWriter::field_opt_u64(std::string_view key, std::optional<std::uint64_t> value) {
    field(key, value ? Value(*value) : Value());
}

void JsonValueWriter::field_opt_u8(std::string_view key, std::optional<std::uint8_t> value) {
    // The byte is widened so that the uint64_t constructor stores it as an unsigned number.
    field(key, value ? Value(static_cast<std::uint64_t>(*value)) : Value());
}

void JsonValueWriter::field_opt_i64(std::string_view key, std::optional<std::int64_t> value) {
    field(key, value ? Value(*value) : Value());
}

void JsonValueWriter::field_opt_u32(std::optional<std::uint32_t> value) {
    // The key is fixed, and the value is widened to uint64_t in the same way as field_opt_u8.
    field("sourceOrdinal", value ? Value(static_cast<std::uint64_t>(*value)) : Value());
}

void JsonValueWriter::field_type_tag(std::string_view tag) {
    field_str("type", tag);
}

void JsonValueWriter::field_str_list(std::string_view key, std::span<const std::string> values) {
    Array array;
    array.reserve(values.size());
    for (const auto& v : values) array.push_back(Value(v));
    field(key, Value(std::move(array)));
}

void JsonValueWriter::field_opt_str_list(std::string_view key,
                                         const std::optional<std::vector<std::string>>& values) {
    // An absent list writes null under the key, not an empty array.
    if (!values) return field(key, Value());
    field_str_list(key, *values);
}

void JsonValueWriter::field_opt_f64_list(std::string_view key,
                                         const std::optional<std::vector<double>>& values) {
    field(key, values ? f64_list(*values) : Value());
}

void JsonValueWriter::field_opt_value(std::string_view key, const std::optional<Value>& value) {
    field(key, value ? *value : Value());
}

void JsonValueWriter::field_opt_value_list(std::string_view key,
                                           const std::optional<std::vector<Value>>& values) {
    field(key, values ? value_list(*values) : Value());
}

Value JsonValueWriter::f64_list(std::span<const double> values) {
    Array array;
    array.reserve(values.size());
    // Each element passes through float_value, so {1.5, NaN} becomes [1.5, null].
    for (const double v : values) array.push_back(float_value(v));
    return Value(std::move(array));
}

Value JsonValueWriter::opt_f64_list(std::span<const std::optional<double>> values) {
    Array array;
    array.reserve(values.size());
    // Absent elements and non-finite elements both become null, so the output cannot tell them
    // apart.
    for (const auto& v : values) array.push_back(v ? float_value(*v) : Value());
    return Value(std::move(array));
}

Value JsonValueWriter::opt_f64_list_or_null(
    const std::optional<std::vector<std::optional<double>>>& values) {
    // When the outer list is absent, the result is a single null rather than an array.
    return values ? opt_f64_list(*values) : Value();
}

Value JsonValueWriter::value_list(std::span<const Value> values) {
    Array array;
    array.reserve(values.size());
    // Each element is copied, because the span is const.
    for (const auto& v : values) array.push_back(v);
    return Value(std::move(array));
}

}  // namespace platform::json
