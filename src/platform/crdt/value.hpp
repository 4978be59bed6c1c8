#pragma once
// Plain values stored in maps, as text attributes and inside records. They
// are copied by value; shared types (texts, maps) live in the document.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/shared_text.hpp"

namespace platform::crdt {

struct Undefined {
    bool operator==(const Undefined&) const = default;
};

class Value;
using Bytes = std::vector<std::uint8_t>;
using Array = std::vector<Value>;

// A text read as its bytes, `WIDTH` bytes wide: up to WIDTH - 1 bytes are
// held in place, a longer text on the heap at exactly its size. Records
// hold hundreds of thousands of short texts (keys, style names, colours),
// and a std::string is 32 bytes wide and keeps spare room on the heap.
template <std::size_t WIDTH>
class InlineText {
    static_assert(WIDTH >= 16 && WIDTH <= 256);

  public:
    InlineText() noexcept { raw_[TAG] = 0; }
    InlineText(std::string_view text) { place(text); }                      // NOLINT
    InlineText(const std::string& text) : InlineText(std::string_view(text)) {}  // NOLINT
    InlineText(const char* text) : InlineText(std::string_view(text)) {}         // NOLINT
    InlineText(const InlineText& other) : InlineText(other.view()) {}
    InlineText(InlineText&& other) noexcept : InlineText() { swap(other); }
    InlineText& operator=(const InlineText& other) {
        if (this != &other) InlineText(other).swap(*this);
        return *this;
    }
    InlineText& operator=(InlineText&& other) noexcept {
        InlineText(std::move(other)).swap(*this);
        return *this;
    }
    ~InlineText() {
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

    // Adds the bytes at the end: the text is made again at its new size.
    void append(std::string_view more) {
        if (more.empty()) return;
        const std::string_view held = view();
        if (held.size() + more.size() <= TAG) {
            std::memcpy(raw_ + held.size(), more.data(), more.size());
            raw_[TAG] = static_cast<unsigned char>(held.size() + more.size());
            return;
        }
        InlineText joined;
        char* data = joined.take_heap(held.size() + more.size());
        if (!held.empty()) std::memcpy(data, held.data(), held.size());
        std::memcpy(data + held.size(), more.data(), more.size());
        swap(joined);
    }

    void swap(InlineText& other) noexcept {
        unsigned char held[WIDTH];
        std::memcpy(held, raw_, WIDTH);
        std::memcpy(raw_, other.raw_, WIDTH);
        std::memcpy(other.raw_, held, WIDTH);
    }

    friend bool operator==(const InlineText& a, const InlineText& b) {
        return a.view() == b.view();
    }
    friend bool operator==(const InlineText& a, std::string_view b) { return a.view() == b; }
    friend auto operator<=>(const InlineText& a, const InlineText& b) {
        return a.view() <=> b.view();
    }
    friend auto operator<=>(const InlineText& a, std::string_view b) { return a.view() <=> b; }

    // In place: the bytes, then their count in the last byte. On the heap:
    // the pointer, then the count in up to eight bytes, ON_HEAP last. The
    // last byte never holds a value between TAG and ON_HEAP, so a holder
    // that keeps a text in its own room may mark its other forms there.
    static constexpr std::size_t TAG = WIDTH - 1;
    static constexpr unsigned char ON_HEAP = 0xFF;

  private:
    static constexpr std::size_t SIZE_BYTES = std::min<std::size_t>(WIDTH - 1 - sizeof(char*), 8);
    bool on_heap() const { return raw_[TAG] == ON_HEAP; }
    char* heap_data() const {
        char* data;
        std::memcpy(&data, raw_, sizeof data);
        return data;
    }
    std::size_t heap_size() const {
        std::uint64_t size = 0;
        std::memcpy(&size, raw_ + sizeof(char*), SIZE_BYTES);
        return static_cast<std::size_t>(size);
    }
    void place(std::string_view text) {
        if (text.size() <= TAG) {
            // An empty view may have no storage to copy from.
            if (!text.empty()) std::memcpy(raw_, text.data(), text.size());
            raw_[TAG] = static_cast<unsigned char>(text.size());
            return;
        }
        std::memcpy(take_heap(text.size()), text.data(), text.size());
    }
    // Room on the heap for a text of this size, held from now on; the text
    // held before must be empty or in place.
    char* take_heap(std::size_t bytes) {
        char* data = new char[bytes];
        const auto size = static_cast<std::uint64_t>(bytes);
        std::memcpy(raw_, &data, sizeof data);
        std::memcpy(raw_ + sizeof data, &size, SIZE_BYTES);
        raw_[TAG] = ON_HEAP;
        return data;
    }
    alignas(8) unsigned char raw_[WIDTH];
};

// A map entry's key: nearly every key a record uses fits in place, so an
// entry holds no heap copy of its key.
using MapKey = InlineText<16>;
static_assert(sizeof(MapKey) == 16);
// A value's text, in the whole room of the value.
using ValueText = InlineText<24>;
static_assert(sizeof(ValueText) == 24);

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

// 24 bytes: maps and records hold hundreds of thousands of values, most of
// them short texts, so a text is held in the value's whole room (up to 23
// bytes in place) and its last byte tells the other forms apart. Bytes and
// arrays, which are rare, are boxed.
class Value {
  public:
    // A value's forms; a SharedText is one more form of a string, so it
    // comes last. Hashes seed from this order.
    enum class Form : std::uint8_t {
        Null,
        Undefined,
        Bool,
        Number,
        Integer,
        Text,
        Bytes,
        Array,
        Map,
        Shared
    };

    // The room is cleared so that moving a null value copies no unset bytes.
    Value() noexcept : raw_{} { mark(Form::Null); }
    Value(std::nullptr_t) noexcept : Value() {}
    Value(Undefined) noexcept { mark(Form::Undefined); }
    Value(bool b) noexcept { place<bool>(Form::Bool, b); }
    Value(double d) noexcept { place<double>(Form::Number, d); }
    Value(std::int64_t i) noexcept { place<std::int64_t>(Form::Integer, i); }
    Value(int i) noexcept : Value(static_cast<std::int64_t>(i)) {}
    Value(const std::string& s) : Value(std::string_view(s)) {}
    Value(std::string_view s) { ::new (static_cast<void*>(raw_)) ValueText(s); }
    Value(const char* s) : Value(std::string_view(s)) {}
    Value(Bytes b) { place<Bytes*>(Form::Bytes, new Bytes(std::move(b))); }
    Value(Array a) { place<Array*>(Form::Array, new Array(std::move(a))); }
    Value(ValueMap m) noexcept { place<ValueMap>(Form::Map, std::move(m)); }
    Value(SharedText t) noexcept { place<SharedText>(Form::Shared, std::move(t)); }

    Value(const Value& other);
    Value(Value&& other) noexcept { take(other); }
    Value& operator=(const Value& other) {
        if (this != &other) *this = Value(other);
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            drop();
            take(other);
        }
        return *this;
    }
    ~Value() { drop(); }

    Form form() const {
        const unsigned char mark = raw_[ValueText::TAG];
        return mark <= ValueText::TAG || mark == ValueText::ON_HEAP
                   ? Form::Text
                   : static_cast<Form>(mark - FORM_MARK);
    }
    bool is_null() const { return form() == Form::Null; }
    bool is_undefined() const { return form() == Form::Undefined; }
    const bool* as_bool() const { return held<bool>(Form::Bool); }
    const double* as_number() const { return held<double>(Form::Number); }
    const std::int64_t* as_integer() const { return held<std::int64_t>(Form::Integer); }
    // The text held, in either of its forms; a view into the value.
    std::optional<std::string_view> as_string() const {
        const Form f = form();
        if (f == Form::Text) return as<ValueText>().view();
        if (f == Form::Shared) return as<SharedText>().view();
        return std::nullopt;
    }
    const Bytes* as_bytes() const { return form() == Form::Bytes ? as<Bytes*>() : nullptr; }
    const Array* as_array() const { return form() == Form::Array ? as<Array*>() : nullptr; }
    const ValueMap* as_map() const { return held<ValueMap>(Form::Map); }

    // Calls the visitor with the value held as its own type: std::nullptr_t,
    // Undefined, bool, double, std::int64_t, ValueText, Bytes, Array,
    // ValueMap or SharedText.
    template <class Visitor>
    decltype(auto) visit(Visitor&& visitor) const {
        switch (form()) {
            case Form::Null:
                return visitor(nullptr);
            case Form::Undefined:
                return visitor(Undefined{});
            case Form::Bool:
                return visitor(as<bool>());
            case Form::Number:
                return visitor(as<double>());
            case Form::Integer:
                return visitor(as<std::int64_t>());
            case Form::Text:
                return visitor(as<ValueText>());
            case Form::Bytes:
                return visitor(std::as_const(*as<Bytes*>()));
            case Form::Array:
                return visitor(std::as_const(*as<Array*>()));
            case Form::Map:
                return visitor(as<ValueMap>());
            case Form::Shared:
                break;
        }
        return visitor(as<SharedText>());
    }

    // The array or map held, to change in place; null for other forms.
    Array* array_to_change() { return form() == Form::Array ? as<Array*>() : nullptr; }
    ValueMap* map_to_change() {
        return form() == Form::Map ? &const_cast<ValueMap&>(as<ValueMap>()) : nullptr;
    }

    // A number never equals an integer, and NaN equals nothing: values are
    // equal only when held in the same form with the same contents.
    bool operator==(const Value& other) const;

  private:
    // The last byte of a form other than a text: FORM_MARK plus the form,
    // above any count of bytes a text keeps there and below its heap mark.
    static constexpr unsigned char FORM_MARK = 0x80;
    static_assert(ValueText::TAG < FORM_MARK &&
                  FORM_MARK + static_cast<unsigned>(Form::Shared) < ValueText::ON_HEAP);

    void mark(Form f) noexcept {
        raw_[ValueText::TAG] = static_cast<unsigned char>(FORM_MARK + static_cast<unsigned>(f));
    }
    template <class T, class From>
    void place(Form f, From&& from) noexcept {
        static_assert(sizeof(T) <= ValueText::TAG);
        ::new (static_cast<void*>(raw_)) T(std::forward<From>(from));
        mark(f);
    }
    template <class T>
    const T& as() const {
        return *std::launder(reinterpret_cast<const T*>(raw_));
    }
    template <class T>
    const T* held(Form f) const {
        return form() == f ? &as<T>() : nullptr;
    }
    // Moves the other's value here, leaving it null; this holds nothing yet.
    // Every form but a shared text is its bytes alone (a text in place or
    // its heap pointer, a map's or a box's pointer), so those move as bytes.
    void take(Value& other) noexcept {
        if (other.form() == Form::Shared) {
            auto& shared = const_cast<SharedText&>(other.as<SharedText>());
            place<SharedText>(Form::Shared, std::move(shared));
            shared.~SharedText();
        } else {
            std::memcpy(raw_, other.raw_, sizeof raw_);
        }
        other.mark(Form::Null);
    }
    void drop() noexcept;

    alignas(8) unsigned char raw_[sizeof(ValueText)];
};
static_assert(sizeof(Value) == 24);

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
