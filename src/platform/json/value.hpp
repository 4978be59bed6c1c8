#pragma once
// The JSON value tree: six kinds, numbers kept in the kind they were written
// in (unsigned, negative integer, float), objects holding each key once in
// ascending byte order of the keys. A repeated insert replaces the value, so
// the later of two writes of one key wins.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::json {

enum class Kind : std::uint8_t { Null, Bool, Unsigned, Negative, Float, String, Array, Object };

class Value;
struct Member;

// Members sorted by key bytes (unsigned), each key once.
class Object {
public:
    using iterator = std::vector<Member>::iterator;
    using const_iterator = std::vector<Member>::const_iterator;

    Object() = default;

    std::size_t size() const;
    bool empty() const;
    const_iterator begin() const;
    const_iterator end() const;
    iterator begin();
    iterator end();
    const Member& operator[](std::size_t i) const;
    Member& operator[](std::size_t i);

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // Inserts, or replaces the value of an existing key; returns the stored value.
    Value& insert_or_assign(std::string key, Value value);
    bool erase(std::string_view key);
    void reserve(std::size_t n);

    // Takes members in any order, repeats allowed: sorts them by key and keeps
    // the last value of each repeated key.
    static Object from_unsorted(std::vector<Member> members);

    const std::vector<Member>& members() const { return members_; }
    std::vector<Member> release() && { return std::move(members_); }

    friend bool operator==(const Object& a, const Object& b);

private:
    std::vector<Member> members_;
};

using Array = std::vector<Value>;

class Value {
public:
    using Storage =
        std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object>;

    Value() : data_(nullptr) {}
    Value(std::nullptr_t) : data_(nullptr) {}
    Value(bool b) : data_(b) {}
    // Integers keep their kind: non-negative ones are stored unsigned.
    Value(int v) : Value(static_cast<std::int64_t>(v)) {}
    Value(unsigned v) : data_(static_cast<std::uint64_t>(v)) {}
    Value(std::uint64_t v) : data_(v) {}
    Value(std::int64_t v);
    Value(double v) : data_(v) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Object o) : data_(std::move(o)) {}

    Value(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(const Value&) = default;
    Value& operator=(Value&&) noexcept = default;
    ~Value();

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_bool() const { return kind() == Kind::Bool; }
    bool is_number() const { return kind() >= Kind::Unsigned && kind() <= Kind::Float; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    bool as_bool() const { return std::get<bool>(data_); }
    std::uint64_t as_unsigned() const { return std::get<std::uint64_t>(data_); }
    std::int64_t as_negative() const { return std::get<std::int64_t>(data_); }
    double as_float() const { return std::get<double>(data_); }
    // Any number kind, converted to the nearest double.
    double to_double() const;
    const std::string& as_string() const { return std::get<std::string>(data_); }
    std::string& as_string() { return std::get<std::string>(data_); }
    const Array& as_array() const { return std::get<Array>(data_); }
    Array& as_array() { return std::get<Array>(data_); }
    const Object& as_object() const { return std::get<Object>(data_); }
    Object& as_object() { return std::get<Object>(data_); }

    // Object member lookup; null when this is not an object or has no such key.
    const Value* find(std::string_view key) const;

    Storage& storage() { return data_; }
    const Storage& storage() const { return data_; }

    // Kind and content equal; numbers compare within their own kind only.
    friend bool operator==(const Value& a, const Value& b);

private:
    void release_children();
    Storage data_;
};

struct Member {
    std::string key;
    Value value;
    friend bool operator==(const Member& a, const Member& b) = default;
};

inline std::size_t Object::size() const { return members_.size(); }
inline bool Object::empty() const { return members_.empty(); }
inline Object::const_iterator Object::begin() const { return members_.begin(); }
inline Object::const_iterator Object::end() const { return members_.end(); }
inline Object::iterator Object::begin() { return members_.begin(); }
inline Object::iterator Object::end() { return members_.end(); }
inline const Member& Object::operator[](std::size_t i) const { return members_[i]; }
inline Member& Object::operator[](std::size_t i) { return members_[i]; }
inline void Object::reserve(std::size_t n) { members_.reserve(n); }

// Unsigned byte order of keys, a proper prefix first.
inline bool key_less(std::string_view a, std::string_view b) {
    return a < b;  // char_traits<char>::compare orders bytes as unsigned char
}

}  // namespace platform::json
