#pragma once
// Plain values stored in maps, as text attributes and inside records. They
// are copied by value; shared types (texts, maps) live in the document.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/shared_text.hpp"

namespace platform::crdt {

struct Undefined {
    bool operator==(const Undefined&) const = default;
};

class Value;
using Bytes = std::vector<std::uint8_t>;
using Array = std::vector<Value>;

// A map entry's key, read as its bytes. Up to 15 bytes are held in place,
// which covers nearly every key a record uses, so an entry holds no heap
// copy of its key and is 16 bytes smaller than one keyed by a std::string;
// a longer key is held on the heap.
class MapKey {
  public:
    MapKey() noexcept { raw_[TAG] = 0; }
    MapKey(std::string_view text);  // NOLINT: a key is its text
    MapKey(const std::string& text) : MapKey(std::string_view(text)) {}  // NOLINT
    MapKey(const char* text) : MapKey(std::string_view(text)) {}         // NOLINT
    MapKey(const MapKey& other) : MapKey(other.view()) {}
    MapKey(MapKey&& other) noexcept : MapKey() { swap(other); }
    MapKey& operator=(const MapKey& other) {
        if (this != &other) MapKey(other).swap(*this);
        return *this;
    }
    MapKey& operator=(MapKey&& other) noexcept {
        MapKey(std::move(other)).swap(*this);
        return *this;
    }
    ~MapKey() {
        if (on_heap()) delete[] heap_data();
    }

    std::string_view view() const {
        return on_heap() ? std::string_view(heap_data(), heap_size())
                         : std::string_view(reinterpret_cast<const char*>(raw_), raw_[TAG]);
    }
    operator std::string_view() const { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }
    std::size_t size() const { return view().size(); }
    bool empty() const { return view().empty(); }

    void swap(MapKey& other) noexcept {
        unsigned char held[sizeof raw_];
        std::memcpy(held, raw_, sizeof raw_);
        std::memcpy(raw_, other.raw_, sizeof raw_);
        std::memcpy(other.raw_, held, sizeof raw_);
    }

    friend bool operator==(const MapKey& a, const MapKey& b) { return a.view() == b.view(); }
    friend bool operator==(const MapKey& a, std::string_view b) { return a.view() == b; }
    friend auto operator<=>(const MapKey& a, const MapKey& b) { return a.view() <=> b.view(); }
    friend auto operator<=>(const MapKey& a, std::string_view b) { return a.view() <=> b; }

  private:
    // In place: the bytes, then their count in the last byte. On the heap:
    // the pointer, the count in the next seven bytes, ON_HEAP last.
    static constexpr std::size_t TAG = 15;
    static constexpr unsigned char ON_HEAP = 0xFF;
    bool on_heap() const { return raw_[TAG] == ON_HEAP; }
    char* heap_data() const {
        char* data;
        std::memcpy(&data, raw_, sizeof data);
        return data;
    }
    std::size_t heap_size() const {
        std::uint64_t size = 0;
        std::memcpy(&size, raw_ + sizeof(char*), 7);
        return static_cast<std::size_t>(size);
    }
    alignas(8) unsigned char raw_[16];
};
static_assert(sizeof(MapKey) == 16);

// A map of plain values, read and written like a std::map ordered by key
// bytes, held as one sorted array: records hold thousands of small maps,
// and a node per entry cost more than their values. Copies share the array
// (counted references) until one of them is changed: the same formatting
// or record copied into many places is held once. Inserting may move the
// entries, and so may any change through a map whose entries are shared,
// so no reference into the map outlives the next change.
class ValueMap {
  public:
    using value_type = std::pair<MapKey, Value>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    ValueMap() noexcept = default;
    // A repeated key keeps its first value, as a std::map built so would.
    ValueMap(std::initializer_list<value_type> entries);
    ValueMap(const ValueMap& other) noexcept;
    ValueMap(ValueMap&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    ValueMap& operator=(const ValueMap& other) noexcept;
    ValueMap& operator=(ValueMap&& other) noexcept;
    ~ValueMap();

    // Reading through a map that is not const makes its entries its own.
    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;
    std::size_t size() const;
    bool empty() const;
    void clear();
    void reserve(std::size_t n);

    iterator find(std::string_view key);
    const_iterator find(std::string_view key) const;
    bool contains(std::string_view key) const;
    std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }
    // The value under a key the map must hold.
    const Value& at(std::string_view key) const;
    Value& at(std::string_view key);
    Value& operator[](std::string_view key);

    // Inserts when the key is new; the entry and whether it was added.
    std::pair<iterator, bool> emplace(std::string_view key, Value value);
    std::pair<iterator, bool> try_emplace(std::string_view key);
    std::pair<iterator, bool> try_emplace(std::string_view key, Value value);
    std::pair<iterator, bool> insert(value_type entry);
    std::pair<iterator, bool> insert_or_assign(std::string_view key, Value value);
    // Appends in constant time when the key sorts after every other.
    iterator emplace_hint(const_iterator hint, std::string_view key, Value value);
    std::size_t erase(std::string_view key);
    iterator erase(const_iterator at);

    bool operator==(const ValueMap& other) const;
    // Whether other copies hold the same entries: a change copies them.
    bool shared() const;

  private:
    // The entries follow the header in the same allocation.
    struct alignas(16) Node {
        std::atomic<std::uint32_t> refs;
        std::uint32_t size;
        std::uint32_t capacity;
    };
    value_type* data() const;
    const_iterator lower_bound(std::string_view key) const;
    // Makes the entries this map's alone, with room for at least `room`.
    void own(std::size_t room);
    void let_go() noexcept;
    Node* node_ = nullptr;
};

// A text held once however many values copy it, for a long text that
// many records repeat. A value holding one reads, compares, hashes and is
// encoded as the same text held as a std::string.
using platform::SharedText;

class Value {
  public:
    // The order of alternatives is part of the update encoding's tags.
    // A SharedText is one more form of a string, so it comes last.
    using Storage = std::variant<std::nullptr_t, Undefined, bool, double, std::int64_t, std::string,
                                 Bytes, Array, ValueMap, SharedText>;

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
    Value(SharedText t) : v_(std::move(t)) {}

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(v_); }
    bool is_undefined() const { return std::holds_alternative<Undefined>(v_); }
    const bool* as_bool() const { return std::get_if<bool>(&v_); }
    const double* as_number() const { return std::get_if<double>(&v_); }
    const std::int64_t* as_integer() const { return std::get_if<std::int64_t>(&v_); }
    const std::string* as_string() const {
        if (const auto* text = std::get_if<std::string>(&v_)) return text;
        if (const auto* shared = std::get_if<SharedText>(&v_)) return &shared->str();
        return nullptr;
    }
    const Bytes* as_bytes() const { return std::get_if<Bytes>(&v_); }
    const Array* as_array() const { return std::get_if<Array>(&v_); }
    const ValueMap* as_map() const { return std::get_if<ValueMap>(&v_); }

    const Storage& storage() const { return v_; }
    // The array or map held, to change in place; null for other forms.
    Array* array_to_change() { return std::get_if<Array>(&v_); }
    ValueMap* map_to_change() { return std::get_if<ValueMap>(&v_); }

    // A number never equals an integer, and NaN equals nothing: values are
    // equal only when held in the same form with the same contents.
    bool operator==(const Value& other) const {
        if (v_.index() == other.v_.index()) return v_ == other.v_;
        const std::string* a = as_string();
        const std::string* b = other.as_string();
        return a != nullptr && b != nullptr && *a == *b;
    }

  private:
    Storage v_;
};

inline ValueMap::value_type* ValueMap::data() const {
    return node_ ? reinterpret_cast<value_type*>(node_ + 1) : nullptr;
}
inline ValueMap::iterator ValueMap::begin() {
    own(size());
    return data();
}
inline ValueMap::iterator ValueMap::end() {
    own(size());
    return data() + size();
}
inline ValueMap::const_iterator ValueMap::begin() const {
    return data();
}
inline ValueMap::const_iterator ValueMap::end() const {
    return data() + size();
}
inline std::size_t ValueMap::size() const {
    return node_ ? node_->size : 0;
}
inline bool ValueMap::shared() const {
    return node_ && node_->refs.load(std::memory_order_acquire) > 1;
}
inline bool ValueMap::empty() const {
    return size() == 0;
}
inline void ValueMap::reserve(std::size_t n) {
    if (n > size()) own(n);
}
inline bool ValueMap::contains(std::string_view key) const {
    return find(key) != end();
}

// A map's entry under a key, or null when the map has none.
inline const Value* entry_in(const ValueMap& map, std::string_view key) {
    const auto it = map.find(key);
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

// Hashes that agree with ==: equal values hash alike.
std::size_t value_hash(const Value& value);
std::size_t attrs_hash(const Attrs& attrs);

}  // namespace platform::crdt
