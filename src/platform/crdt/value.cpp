/*
 * Implements how a Value is copied, destroyed and compared, the copy-on-write ValueMap, and
 * attribute normalizing and hashing. A ValueMap's entries sit directly after a reference-counted
 * Node header in one allocation. Changes go through own(), which gives the map a private node of
 * enough room before it writes; clear() instead drops a shared node, and let_go() frees a node
 * once its last reference goes. try_emplace keeps the array sorted by building the new entry at
 * the end and rotating it into place. value_hash and attrs_hash follow ==, so a shared text hashes
 * like the same text held in place.
 */
#include "platform/crdt/value.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace platform::crdt {

namespace {

// Folds one hash into a running seed; the shifts of the seed make the result depend on the order
// of the folds, so the same elements in another order hash differently.
std::size_t mix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Orders entries by their key bytes, the same order the array is kept in.
bool key_before(const ValueMap::value_type& entry, std::string_view key) {
    return entry.first.view() < key;
}

}  // namespace

Value::Value(const Value& other) {
    switch (other.form()) {
        // No mark is written for a text: its own last byte, a count or ON_HEAP, is what form()
        // reads as Text.
        case Form::Text:
            ::new (static_cast<void*>(raw_)) ValueText(other.as<ValueText>());
            return;
        case Form::Bytes:
            // Bytes and arrays are boxed, so a copy allocates its own box; a map copy shares the
            // other's node.
            place<Bytes*>(Form::Bytes, new Bytes(*other.as<Bytes*>()));
            return;
        case Form::Array:
            place<Array*>(Form::Array, new Array(*other.as<Array*>()));
            return;
        case Form::Map:
            place<ValueMap>(Form::Map, other.as<ValueMap>());
            return;
        case Form::Shared:
            place<SharedText>(Form::Shared, other.as<SharedText>());
            return;
        case Form::Null:
        case Form::Undefined:
        case Form::Bool:
        case Form::Number:
        case Form::Integer:
            break;
    }
    // Scalar forms are their bytes alone, mark included, so the whole room is copied.
    std::memcpy(raw_, other.raw_, sizeof raw_);
}

// Leaves the room's bytes as they are; callers either end the value's lifetime or overwrite the
// room straight after.
void Value::drop() noexcept {
    switch (form()) {
        case Form::Text:
            as<ValueText>().~ValueText();
            break;
        case Form::Bytes:
            delete as<Bytes*>();
            break;
        case Form::Array:
            delete as<Array*>();
            break;
        case Form::Map:
            as<ValueMap>().~ValueMap();
            break;
        case Form::Shared:
            as<SharedText>().~SharedText();
            break;
        case Form::Null:
        case Form::Undefined:
        case Form::Bool:
        case Form::Number:
        case Form::Integer:
            break;
    }
}

bool Value::operator==(const Value& other) const {
    const Form f = form();
    // Different forms can still be equal when both hold a string, such as a text held in place and
    // a SharedText with the same bytes; a number and an integer are neither, so they are unequal.
    if (f != other.form()) {
        const auto a = as_string();
        const auto b = other.as_string();
        return a && b && *a == *b;
    }
    switch (f) {
        case Form::Null:
        case Form::Undefined:
            return true;
        case Form::Bool:
            return as<bool>() == other.as<bool>();
        case Form::Number:
            return as<double>() == other.as<double>();
        case Form::Integer:
            return as<std::int64_t>() == other.as<std::int64_t>();
        case Form::Text:
            return as<ValueText>() == other.as<ValueText>();
        case Form::Bytes:
            return *as<Bytes*>() == *other.as<Bytes*>();
        case Form::Array:
            return *as<Array*>() == *other.as<Array*>();
        case Form::Map:
            return as<ValueMap>() == other.as<ValueMap>();
        case Form::Shared:
            break;
    }
    return as<SharedText>() == other.as<SharedText>();
}

// try_emplace leaves an existing key untouched, so {{"a", 1}, {"a", 2}} holds a mapped to 1.
ValueMap::ValueMap(std::initializer_list<value_type> entries) {
    reserve(entries.size());
    for (const value_type& entry : entries) emplace(entry.first, entry.second);
}

ValueMap::ValueMap(const ValueMap& other) noexcept : node_(other.node_) {
    // Relaxed suffices: the source already holds a reference, so the count cannot reach zero
    // meanwhile.
    if (node_) node_->refs.fetch_add(1, std::memory_order_relaxed);
}

ValueMap& ValueMap::operator=(const ValueMap& other) noexcept {
    Node* shared = other.node_;
    // The count goes up before let_go() so that assigning a map to itself, or to a copy holding
    // the only other reference, never frees the node still needed.
    if (shared) shared->refs.fetch_add(1, std::memory_order_relaxed);
    let_go();
    node_ = shared;
    return *this;
}

ValueMap& ValueMap::operator=(ValueMap&& other) noexcept {
    if (this != &other) {
        let_go();
        node_ = std::exchange(other.node_, nullptr);
    }
    return *this;
}

ValueMap::~ValueMap() {
    let_go();
}

void ValueMap::let_go() noexcept {
    Node* node = std::exchange(node_, nullptr);
    // Only the holder whose decrement takes the count from 1 to 0 destroys the entries and frees
    // the node; acq_rel orders all earlier writes before that destruction.
    if (!node || node->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    std::destroy_n(reinterpret_cast<value_type*>(node + 1), node->size);
    node->~Node();
    ::operator delete(node);
}

void ValueMap::own(std::size_t room) {
    const bool alone = node_ && node_->refs.load(std::memory_order_acquire) == 1;
    // A private node with enough room needs nothing; a map with no node asked for no room stays
    // without one.
    if (alone && node_->capacity >= room) return;
    if (!node_ && room == 0) return;
    const std::size_t count = size();
    const std::size_t capacity = std::max(room, count);
    void* memory = ::operator new(sizeof(Node) + capacity * sizeof(value_type));
    Node* fresh = ::new (memory) Node{{1}, static_cast<std::uint32_t>(count),
                                      static_cast<std::uint32_t>(capacity)};
    auto* to = reinterpret_cast<value_type*>(fresh + 1);
    // When alone, nothing else reads the old entries, so they are moved, and let_go() below
    // destroys the emptied originals with the old node; when shared, they are copied and the other
    // holders keep theirs.
    if (alone) {
        // Entries move without throwing: the old array is emptied in place.
        std::uninitialized_move_n(data(), count, to);
    } else if (count > 0) {
        try {
            std::uninitialized_copy_n(data(), count, to);
        } catch (...) {
            fresh->~Node();
            ::operator delete(memory);
            throw;
        }
    }
    let_go();
    node_ = fresh;
}

void ValueMap::clear() {
    if (!node_) return;
    // A shared map only gives up its reference and becomes empty, leaving the other copies whole;
    // a private map keeps its node and capacity.
    if (node_->refs.load(std::memory_order_acquire) != 1) {
        let_go();
        return;
    }
    std::destroy_n(data(), node_->size);
    node_->size = 0;
}

ValueMap::const_iterator ValueMap::lower_bound(std::string_view key) const {
    return std::lower_bound(begin(), end(), key, key_before);
}

ValueMap::iterator ValueMap::find(std::string_view key) {
    // The position is taken as an offset before own(), which may move the entries to a new node; a
    // miss gives the offset size(), which stays end().
    const std::size_t at = static_cast<const ValueMap&>(*this).find(key) - data();
    own(size());
    return data() + at;
}

ValueMap::const_iterator ValueMap::find(std::string_view key) const {
    const auto it = lower_bound(key);
    return it != end() && it->first == key ? it : end();
}

const Value& ValueMap::at(std::string_view key) const {
    const auto it = find(key);
    if (it == end()) throw std::out_of_range("ValueMap::at");
    return it->second;
}

Value& ValueMap::at(std::string_view key) {
    const auto it = find(key);
    if (it == end()) throw std::out_of_range("ValueMap::at");
    return it->second;
}

std::pair<ValueMap::iterator, bool> ValueMap::try_emplace(std::string_view key) {
    return try_emplace(key, Value());
}

Value& ValueMap::operator[](std::string_view key) {
    return try_emplace(key).first->second;
}

std::pair<ValueMap::iterator, bool> ValueMap::emplace(std::string_view key, Value value) {
    return try_emplace(key, std::move(value));
}

std::pair<ValueMap::iterator, bool> ValueMap::try_emplace(std::string_view key, Value value) {
    const std::size_t count = size();
    // Keys that arrive in sorted order skip the binary search: a key after the last one goes at
    // the end.
    const bool last = count == 0 || data()[count - 1].first.view() < key;
    const std::size_t at = last ? count : static_cast<std::size_t>(lower_bound(key) - data());
    const bool present = at < count && data()[at].first == key;
    // An existing key still makes the entries private, because the returned iterator may be
    // written through. Otherwise growth doubles the count, at least 1: capacities run 1, 2, 4, 8.
    if (present)
        own(count);
    else if (node_ && node_->capacity > count)
        own(count + 1);
    else
        own(std::max<std::size_t>(1, count * 2));
    value_type* entries = data();
    if (present) return {entries + at, false};
    ::new (static_cast<void*>(entries + count)) value_type(MapKey(key), std::move(value));
    ++node_->size;
    // With keys a and c, inserting b builds it at index 2 and the rotation of indices 1 to 2
    // leaves a, b, c.
    std::rotate(entries + at, entries + count, entries + count + 1);
    return {entries + at, true};
}

std::pair<ValueMap::iterator, bool> ValueMap::insert(value_type entry) {
    return try_emplace(entry.first, std::move(entry.second));
}

std::pair<ValueMap::iterator, bool> ValueMap::insert_or_assign(std::string_view key,
                                                               Value value) {
    // A new key first gets a null value, which the assignment then replaces.
    auto [it, added] = try_emplace(key);
    it->second = std::move(value);
    return {it, added};
}

// The hint is ignored; try_emplace's check of the last key gives the constant-time append.
ValueMap::iterator ValueMap::emplace_hint(const_iterator, std::string_view key, Value value) {
    return try_emplace(key, std::move(value)).first;
}

std::size_t ValueMap::erase(std::string_view key) {
    const ValueMap& read = *this;
    const auto it = read.find(key);
    if (it == read.end()) return 0;
    erase(it);
    return 1;
}

ValueMap::iterator ValueMap::erase(const_iterator at) {
    // at must point at an entry of this map, not at end(); its offset survives own() moving the
    // entries.
    const auto place = static_cast<std::size_t>(at - data());
    own(size());
    value_type* entries = data();
    const std::size_t count = node_->size;
    std::move(entries + place + 1, entries + count, entries + place);
    std::destroy_at(entries + count - 1);
    --node_->size;
    return entries + place;
}

bool ValueMap::operator==(const ValueMap& other) const {
    // The same node, or no node on both sides, is equal without comparing entries.
    if (node_ == other.node_) return true;
    return std::equal(begin(), end(), other.begin(), other.end());
}

Attrs normalized_attrs(Attrs attrs) {
    // A stable sort keeps the given order among equal keys, so the later value wins: b 1, a 2, b 3
    // becomes a 2, b 3.
    std::stable_sort(attrs.begin(), attrs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Attrs out;
    out.reserve(attrs.size());
    for (auto& entry : attrs) {
        if (!out.empty() && out.back().first == entry.first) {
            out.back().second = std::move(entry.second);
            continue;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

std::size_t value_hash(const Value& value) {
    // A shared text hashes as the same text held alone.
    const auto text = value.as_string();
    // Both text forms seed as Text, so values that == treats as equal hash alike.
    std::size_t seed = static_cast<std::size_t>(text ? Value::Form::Text : value.form());
    if (text) return mix(seed, std::hash<std::string_view>{}(*text));
    value.visit([&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // Texts have already returned above; null and undefined carry nothing beyond their seed.
        if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, Undefined> ||
                      std::is_same_v<T, ValueText> || std::is_same_v<T, SharedText>) {
        } else if constexpr (std::is_same_v<T, Bytes>) {
            seed = mix(seed, std::hash<std::string_view>{}(std::string_view(
                                 reinterpret_cast<const char*>(v.data()), v.size())));
        } else if constexpr (std::is_same_v<T, Array>) {
            for (const Value& element : v) seed = mix(seed, value_hash(element));
        } else if constexpr (std::is_same_v<T, ValueMap>) {
            // Entries are hashed key then value, in key order.
            for (const auto& [key, element] : v)
                seed = mix(mix(seed, std::hash<std::string_view>{}(key)), value_hash(element));
        } else {
            seed = mix(seed, std::hash<T>{}(v));
        }
    });
    return seed;
}

std::size_t attrs_hash(const Attrs& attrs) {
    // Seeding with the count keeps an empty list apart from the plain seed of zero.
    std::size_t seed = attrs.size();
    for (const auto& [key, value] : attrs)
        seed = mix(mix(seed, std::hash<std::string>{}(key)), value_hash(value));
    return seed;
}

}  // namespace platform::crdt
