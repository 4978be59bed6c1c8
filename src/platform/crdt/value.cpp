#include "platform/crdt/value.hpp"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace platform::crdt {

namespace {

std::size_t mix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

bool key_before(const ValueMap::value_type& entry, std::string_view key) {
    return std::string_view(entry.first) < key;
}

}  // namespace

ValueMap::ValueMap(std::initializer_list<value_type> entries) {
    entries_.reserve(entries.size());
    for (const value_type& entry : entries) emplace(entry.first, entry.second);
}

ValueMap::iterator ValueMap::lower_bound(std::string_view key) {
    return std::lower_bound(entries_.begin(), entries_.end(), key, key_before);
}

ValueMap::iterator ValueMap::find(std::string_view key) {
    const auto it = lower_bound(key);
    return it != entries_.end() && it->first == key ? it : entries_.end();
}

ValueMap::const_iterator ValueMap::find(std::string_view key) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), key, key_before);
    return it != entries_.end() && it->first == key ? it : entries_.end();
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
    if (entries_.empty() || std::string_view(entries_.back().first) < key) {
        entries_.emplace_back(std::string(key), std::move(value));
        return {entries_.end() - 1, true};
    }
    const auto it = lower_bound(key);
    if (it != entries_.end() && it->first == key) return {it, false};
    return {entries_.emplace(it, std::string(key), std::move(value)), true};
}

std::pair<ValueMap::iterator, bool> ValueMap::insert(value_type entry) {
    return try_emplace(entry.first, std::move(entry.second));
}

std::pair<ValueMap::iterator, bool> ValueMap::insert_or_assign(std::string_view key,
                                                               Value value) {
    auto [it, added] = try_emplace(key);
    it->second = std::move(value);
    return {it, added};
}

ValueMap::iterator ValueMap::emplace_hint(const_iterator, std::string_view key, Value value) {
    return try_emplace(key, std::move(value)).first;
}

std::size_t ValueMap::erase(std::string_view key) {
    const auto it = find(key);
    if (it == entries_.end()) return 0;
    entries_.erase(it);
    return 1;
}

bool ValueMap::operator==(const ValueMap& other) const {
    return entries_ == other.entries_;
}

Attrs normalized_attrs(Attrs attrs) {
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
    const Value::Storage& storage = value.storage();
    std::size_t seed = storage.index();
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, Undefined>) {
            } else if constexpr (std::is_same_v<T, Bytes>) {
                seed = mix(seed, std::hash<std::string_view>{}(std::string_view(
                                     reinterpret_cast<const char*>(v.data()), v.size())));
            } else if constexpr (std::is_same_v<T, Array>) {
                for (const Value& element : v) seed = mix(seed, value_hash(element));
            } else if constexpr (std::is_same_v<T, ValueMap>) {
                for (const auto& [key, element] : v)
                    seed = mix(mix(seed, std::hash<std::string>{}(key)), value_hash(element));
            } else {
                seed = mix(seed, std::hash<T>{}(v));
            }
        },
        storage);
    return seed;
}

std::size_t attrs_hash(const Attrs& attrs) {
    std::size_t seed = attrs.size();
    for (const auto& [key, value] : attrs)
        seed = mix(mix(seed, std::hash<std::string>{}(key)), value_hash(value));
    return seed;
}

}  // namespace platform::crdt
