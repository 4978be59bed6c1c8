#pragma once
// Collections of values under text keys, kept in their stored order, in two
// JSON forms:
//   - a pair list, [[key, value], ...], each pair an array of exactly two;
//   - a text map, {key: value, ...}: written in stored order as text and in
//     byte order in the value tree, where objects keep their keys sorted; a
//     key read twice keeps its last value.
// A collection is a std::vector<std::pair<std::string, V>>, a std::map, or a class with
// `entries()` (that vector) and `insert(key, value)`; V is the codec's value
// or a holder of it (member_holder.hpp), as shared media entries are.
//
//     constinit const json::PairListCodec<ChartMap, Chart> CHART_ENTRIES{CHART};

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/record.hpp"

namespace platform::json {

template <class Coll>
struct KeyedTraits {
    using Item = typename Coll::Item;
    using Held = typename Item::second_type;
    static const std::vector<Item>& entries(const Coll& c) { return c.entries(); }
    static void add(Coll& c, std::string key, Held value) {
        c.insert(std::move(key), std::move(value));
    }
};

template <class V>
struct KeyedTraits<std::vector<std::pair<std::string, V>>> {
    using Coll = std::vector<std::pair<std::string, V>>;
    using Held = V;
    static const Coll& entries(const Coll& c) { return c; }
    // A repeated key keeps its place and takes the later value.
    static void add(Coll& c, std::string key, Held value) {
        for (auto& entry : c)
            if (entry.first == key) {
                entry.second = std::move(value);
                return;
            }
        c.emplace_back(std::move(key), std::move(value));
    }
};

// A map keeps its own key order: byte order for std::map<std::string, V>.
template <class V, class Compare>
struct KeyedTraits<std::map<std::string, V, Compare>> {
    using Coll = std::map<std::string, V, Compare>;
    using Held = V;
    static const Coll& entries(const Coll& c) { return c; }
    static void add(Coll& c, std::string key, Held value) {
        c.insert_or_assign(std::move(key), std::move(value));
    }
};

// "a tuple of size 2" for a pair that is not an array of two.
Error pair_error(const Source& source, const Item& found);
Error short_pair_error(std::size_t length);

template <class Coll, class T>
class PairListCodec final : public Codec<Coll> {
    using Traits = KeyedTraits<Coll>;
    using Access = detail::HeldAccess<typename Traits::Held, T>;

  public:
    constexpr explicit PairListCodec(const Codec<T>& value) : value_(&value) {}

    std::expected<void, Error> read(Source& source, Coll& out) const override {
        auto list = TDX_TRY(source.next());
        if (list.kind != Kind::Array) return fail_type(source, list, "a sequence");
        Coll coll{};
        while (TDX_TRY(source.more_elements())) {
            auto pair = TDX_TRY(source.next());
            if (pair.kind != Kind::Array) return std::unexpected(pair_error(source, pair));
            std::string key;
            T value{};
            if (!TDX_TRY(source.more_elements())) return fail(source, short_pair_error(0));
            TDX_TRY_VOID(STR.read(source, key));
            if (!TDX_TRY(source.more_elements())) return fail(source, short_pair_error(1));
            TDX_TRY_VOID(value_->read_fresh(source, value));
            if (TDX_TRY(source.more_elements()))
                return std::unexpected(source.locate(source.too_long(2)));
            Traits::add(coll, std::move(key), Access::make(std::move(value)));
        }
        out = std::move(coll);
        return {};
    }
    Value to_value(const Coll& coll) const override {
        Array array;
        array.reserve(Traits::entries(coll).size());
        for (const auto& [key, held] : Traits::entries(coll)) {
            Array pair;
            pair.push_back(Value(key));
            pair.push_back(value_->to_value(Access::get(held)));
            array.push_back(Value(std::move(pair)));
        }
        return Value(std::move(array));
    }
    void write(TextWriter& writer, const Coll& coll) const override {
        writer.begin_array();
        for (const auto& [key, held] : Traits::entries(coll)) {
            writer.begin_array();
            writer.string(key);
            value_->write(writer, Access::get(held));
            writer.end_array();
        }
        writer.end_array();
    }

  private:
    const Codec<T>* value_;
};

template <class Coll, class T>
class TextMapCodec final : public Codec<Coll> {
    using Traits = KeyedTraits<Coll>;
    using Access = detail::HeldAccess<typename Traits::Held, T>;

  public:
    constexpr explicit TextMapCodec(const Codec<T>& value) : value_(&value) {}

    std::expected<void, Error> read(Source& source, Coll& out) const override {
        auto map = TDX_TRY(source.next());
        if (map.kind != Kind::Object) return fail_type(source, map, "a map");
        Coll coll{};
        for (;;) {
            auto key = TDX_TRY(source.next_key());
            if (!key) break;
            std::string owned(*key);
            T value{};
            TDX_TRY_VOID(value_->read_fresh(source, value));
            Traits::add(coll, std::move(owned), Access::make(std::move(value)));
        }
        out = std::move(coll);
        return {};
    }
    Value to_value(const Coll& coll) const override {
        Object object;
        for (const auto& [key, held] : Traits::entries(coll))
            object.insert_or_assign(key, value_->to_value(Access::get(held)));
        return Value(std::move(object));
    }
    void write(TextWriter& writer, const Coll& coll) const override {
        writer.begin_object();
        for (const auto& [key, held] : Traits::entries(coll)) {
            writer.key(key);
            value_->write(writer, Access::get(held));
        }
        writer.end_object();
    }

  private:
    const Codec<T>* value_;
};

}  // namespace platform::json
