#pragma once
// Plain values stored in maps, as text attributes and inside records. They
// are copied by value; shared types (texts, maps) live in the document.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::crdt {

struct Undefined {
    bool operator==(const Undefined&) const = default;
};

class Value;
using Bytes = std::vector<std::uint8_t>;
using Array = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
  public:
    // The order of alternatives is part of the update encoding's tags.
    using Storage = std::variant<std::nullptr_t, Undefined, bool, double, std::int64_t, std::string,
                                 Bytes, Array, ValueMap>;

    Value() : v_(nullptr) {}
    Value(std::nullptr_t) : v_(nullptr) {}
    Value(Undefined u) : v_(u) {}
    Value(bool b) : v_(b) {}
    Value(double d) : v_(d) {}
    Value(std::int64_t i) : v_(i) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Bytes b) : v_(std::move(b)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(ValueMap m) : v_(std::move(m)) {}

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(v_); }
    bool is_undefined() const { return std::holds_alternative<Undefined>(v_); }
    const bool* as_bool() const { return std::get_if<bool>(&v_); }
    const double* as_number() const { return std::get_if<double>(&v_); }
    const std::int64_t* as_integer() const { return std::get_if<std::int64_t>(&v_); }
    const std::string* as_string() const { return std::get_if<std::string>(&v_); }
    const Bytes* as_bytes() const { return std::get_if<Bytes>(&v_); }
    const Array* as_array() const { return std::get_if<Array>(&v_); }
    const ValueMap* as_map() const { return std::get_if<ValueMap>(&v_); }

    const Storage& storage() const { return v_; }

    // A number never equals an integer, and NaN equals nothing: values are
    // equal only when held in the same form with the same contents.
    bool operator==(const Value& other) const { return v_ == other.v_; }

  private:
    Storage v_;
};

// A map's entry under a key, or null when the map has none.
inline const Value* entry_in(const ValueMap& map, std::string_view key) {
    const auto it = map.find(std::string(key));
    return it == map.end() ? nullptr : &it->second;
}

// Whether a value is there and holds something: null and undefined both
// mean an attribute that is not set.
inline bool holds_value(const Value* value) {
    return value != nullptr && !value->is_null() && !value->is_undefined();
}

// Formatting attributes of a text run, sorted by key bytes, each key once.
using Attrs = std::vector<std::pair<std::string, Value>>;

// Sorts by key and keeps the last value given for a repeated key.
Attrs normalized_attrs(Attrs attrs);

}  // namespace platform::crdt
