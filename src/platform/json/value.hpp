#pragma once
// The JSON value tree: six kinds, numbers kept in the kind they were written
// in (unsigned, negative integer, float), objects holding each key once in
// ascending byte order of the keys. A repeated insert replaces the value, so
// the later of two writes of one key wins.

#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/json/block_vector.hpp"

namespace platform::json {

enum class Kind : std::uint8_t { Null, Bool, Unsigned, Negative, Float, String, Array, Object };

class Value;
struct Member;

using Array = BlockVector<Value>;
using Members = BlockVector<Member>;

// Members sorted by key bytes (unsigned), each key once.
class Object {
  public:
    using iterator = Member*;
    using const_iterator = const Member*;

    Object() = default;

    std::size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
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
    void reserve(std::size_t n) { members_.reserve(n); }
    // Appends a key known to sort after every present key.
    Value& append_sorted(std::string key, Value value);

    // Takes members in any order, repeats allowed: sorts them by key and keeps
    // the last value of each repeated key.
    static Object from_unsorted(Members members);

    std::span<const Member> members() const;

    friend bool operator==(const Object& a, const Object& b);

  private:
    Members members_;
};

// Sixteen bytes per value: numbers inline, strings of up to 14 bytes inline,
// longer strings, arrays and objects behind one owned pointer. Small values
// keep trees compact, which is what parsing and printing large texts costs.
class Value {
  public:
    Value() { set_kind(Kind::Null); }
    Value(std::nullptr_t) { set_kind(Kind::Null); }
    Value(bool b) { set_kind(Kind::Bool), store(b); }
    // Integers keep their kind: non-negative ones are stored unsigned.
    Value(int v) : Value(static_cast<std::int64_t>(v)) {}
    Value(unsigned v) : Value(static_cast<std::uint64_t>(v)) {}
    Value(std::uint64_t v) { set_kind(Kind::Unsigned), store(v); }
    Value(std::int64_t v);
    Value(double v) { set_kind(Kind::Float), store(v); }
    Value(std::string_view s);
    Value(const std::string& s) : Value(std::string_view(s)) {}
    Value(const char* s) : Value(std::string_view(s)) {}
    Value(Array a);
    Value(Object o);

    Value(const Value& other);
    Value(Value&& other) noexcept {
        std::memcpy(raw_, other.raw_, sizeof raw_);
        other.set_kind(Kind::Null);
    }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() {
        if (kind() >= Kind::String) release();
    }

    Kind kind() const { return static_cast<Kind>(raw_[0]); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_bool() const { return kind() == Kind::Bool; }
    bool is_number() const { return kind() >= Kind::Unsigned && kind() <= Kind::Float; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    bool as_bool() const { return load<bool>(); }
    std::uint64_t as_unsigned() const { return load<std::uint64_t>(); }
    std::int64_t as_negative() const { return load<std::int64_t>(); }
    double as_float() const { return load<double>(); }
    // Any number kind, converted to the nearest double.
    double to_double() const;
    std::string_view as_string() const;
    // Moves the text out, leaving an empty string.
    std::string take_string();
    const Array& as_array() const {
        return *std::launder(reinterpret_cast<const Array*>(raw_ + 8));
    }
    Array& as_array() { return *std::launder(reinterpret_cast<Array*>(raw_ + 8)); }
    const Object& as_object() const {
        return *std::launder(reinterpret_cast<const Object*>(raw_ + 8));
    }
    Object& as_object() { return *std::launder(reinterpret_cast<Object*>(raw_ + 8)); }

    // Hints the cache about a container's heap block before a walk reaches it.
    void prefetch_container() const {
        if (kind() >= Kind::Array) {
            const void* block = load<const void*>();
            if (block) __builtin_prefetch(block);
        }
    }

    // Object member lookup; null when this is not an object or has no such key.
    const Value* find(std::string_view key) const;

    // Kind and content equal; numbers compare within their own kind only.
    friend bool operator==(const Value& a, const Value& b);

  private:
    // raw_[0]: kind. Strings: raw_[1] is the inline length, or HEAP_STRING
    // when raw_[8..15] points at a heap block. Other payloads, the handles of
    // arrays and objects included, sit at raw_[8].
    static constexpr std::uint8_t HEAP_STRING = 0xFF;
    static constexpr std::size_t INLINE_CAPACITY = 14;

    void set_kind(Kind k) { raw_[0] = static_cast<unsigned char>(k); }
    template <class T>
    T load() const {
        T v;
        std::memcpy(&v, raw_ + 8, sizeof v);
        return v;
    }
    template <class T>
    void store(T v) {
        std::memcpy(raw_ + 8, &v, sizeof v);
    }
    void release();
    void release_children();

    alignas(8) unsigned char raw_[16];
};

struct Member {
    std::string key;
    Value value;
    friend bool operator==(const Member& a, const Member& b) = default;
};

inline Object::const_iterator Object::begin() const {
    return members_.begin();
}
inline Object::const_iterator Object::end() const {
    return members_.end();
}
inline Object::iterator Object::begin() {
    return members_.begin();
}
inline Object::iterator Object::end() {
    return members_.end();
}
inline const Member& Object::operator[](std::size_t i) const {
    return members_[i];
}
inline Member& Object::operator[](std::size_t i) {
    return members_[i];
}
inline std::span<const Member> Object::members() const {
    return {members_.data(), members_.size()};
}

// Unsigned byte order of keys, a proper prefix first.
inline bool key_less(std::string_view a, std::string_view b) {
    // Most keys differ in their first byte; the rest compare as unsigned bytes.
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
    return a < b;
}

}  // namespace platform::json
