#pragma once
// Builds one value-tree object field by field, for the writers that are not
// described as records (keyed collections, envelopes, records with a
// hand-placed exception). Every field helper sets its key, replacing an
// earlier entry of the same key; a float that is not finite becomes null.
// The helpers that take an optional write null when it is absent: a writer
// that leaves the key out does not call them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/value.hpp"

namespace platform::json {

class JsonValueWriter {
  public:
    JsonValueWriter() = default;

    // A fresh object whose tag entry is already written ("kind": "paragraph").
    static JsonValueWriter begin_tagged_object(std::string_view tag_key,
                                               std::string_view tag_value);

    // The key of the next field_value call, replacing a key no value took.
    void set_key(std::string_view key) { pending_key_ = std::string(key); }
    // Writes the value under the pending key; does nothing without one.
    void field_value(Value value);

    void field(std::string_view key, Value value);
    void field_str(std::string_view key, std::string_view value);
    void field_opt_str(std::string_view key, const std::optional<std::string>& value);
    void field_bool(std::string_view key, bool value);
    void field_opt_bool(std::string_view key, std::optional<bool> value);
    void field_f64(std::string_view key, double value);
    void field_opt_f64(std::string_view key, std::optional<double> value);
    void field_u64(std::string_view key, std::uint64_t value);
    void field_opt_u64(std::string_view key, std::optional<std::uint64_t> value);
    void field_opt_u8(std::string_view key, std::optional<std::uint8_t> value);
    void field_opt_i64(std::string_view key, std::optional<std::int64_t> value);
    // The source position of a paragraph or of preserved markup, under "sourceOrdinal".
    void field_opt_u32(std::optional<std::uint32_t> value);
    // A union variant's fixed tag under "type".
    void field_type_tag(std::string_view tag);
    void field_str_list(std::string_view key, std::span<const std::string> values);
    void field_opt_str_list(std::string_view key,
                            const std::optional<std::vector<std::string>>& values);
    void field_opt_f64_list(std::string_view key, const std::optional<std::vector<double>>& values);
    void field_opt_value(std::string_view key, const std::optional<Value>& value);
    void field_opt_value_list(std::string_view key,
                              const std::optional<std::vector<Value>>& values);

    // List builders: arrays sized once to their final length.
    static Value f64_list(std::span<const double> values);
    static Value opt_f64_list(std::span<const std::optional<double>> values);
    static Value opt_f64_list_or_null(
        const std::optional<std::vector<std::optional<double>>>& values);
    static Value value_list(std::span<const Value> values);
    // The key element of a [key, record] pair of a keyed collection.
    static void push_str(Array& array, std::string_view text) { array.push_back(Value(text)); }

    const Object& object() const { return object_; }
    // The finished object.
    Value end() && { return Value(std::move(object_)); }

  private:
    Object object_;
    std::optional<std::string> pending_key_;
};

// A float as the tree holds it: null when not finite.
Value float_value(double value);

}  // namespace platform::json
