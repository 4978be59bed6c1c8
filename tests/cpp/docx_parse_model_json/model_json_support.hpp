#pragma once
// Records filled at random, field by field, for round trips through every
// form: each optional and box present about half the time, lists short,
// numbers finite, texts with the characters JSON escapes. The model's shared
// handles (blocks, drawing records, field item lists) are filled through
// what they hold, so whole stories can be generated.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/model/run.hpp"
#include "docx_parse/model/shared.hpp"
#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "platform/core/arena_string.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"
#include "support/aggregate_fields.hpp"
#include "support/model_field_counts.hpp"
#include "support/json_flavours.hpp"

namespace model_json_test {

// An array of n nulls for the short-array cases, its first element given.
inline std::string nulls(int n, const std::string& first = "null") {
    std::string text = "[" + first;
    for (int i = 1; i < n; ++i) text += ",null";
    return text + "]";
}

inline const std::string NO_INLINE = "data did not match any variant of untagged enum InlineNode";

namespace detail {

template <class T>
struct SharedHandle : std::false_type {};
template <class T>
struct SharedHandle<docx_parse::Shared<T>> : std::true_type {
    using held = T;
};

template <class T>
struct SharedList : std::false_type {};
template <class T>
struct SharedList<docx_parse::SharedOptionalList<T>> : std::true_type {
    using items = std::vector<T>;
};

template <class T>
struct ConstPointer : std::false_type {};
template <class T>
struct ConstPointer<std::shared_ptr<const T>> : std::true_type {
    using held = T;
};

}  // namespace detail

class RecordFiller {
  public:
    // With `everything`, each optional is present and each list holds one
    // item, so every key of a record is written.
    explicit RecordFiller(std::uint32_t seed, bool everything = false)
        : rng_(seed), everything_(everything) {}

    template <class T>
    void fill(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            value = coin();
        } else if constexpr (std::is_same_v<T, double>) {
            value = number();
        } else if constexpr (std::is_enum_v<T>) {
            value = T{};
        } else if constexpr (std::is_unsigned_v<T>) {
            value = static_cast<T>(rng_() % 256);
        } else if constexpr (std::is_same_v<T, std::string> ||
                             std::is_same_v<T, platform::ArenaString>) {
            value = text();
        } else if constexpr (requires {
                                 value.known();
                                 value.text();
                             }) {
            // A closed set's word, or any other word kept as text.
            value = coin() ? T{} : T(text());
        } else if constexpr (std::is_same_v<T, ooxml_drawingml::chart::ChartPoint>) {
            // The model's JSON form holds a point's index, explosion and
            // colour; its value and marker come only from the build input.
            value = {};
            fill(value.index);
            fill(value.explosion);
            value.color.emplace();
            fill(*value.color);
        } else if constexpr (std::is_same_v<T, platform::json::Value>) {
            value = coin() ? platform::json::Value(text()) : platform::json::Value(number());
        } else if constexpr (requires {
                                 requires std::is_same_v<
                                     T, platform::ArenaBox<typename T::value_type>>;
                             }) {
            fill(*value);  // a boxed kind, never empty
        } else if constexpr (detail::SharedHandle<T>::value) {
            typename detail::SharedHandle<T>::held inner{};
            fill(inner);
            value = T::make(std::move(inner));  // never an empty handle
        } else if constexpr (detail::ConstPointer<T>::value) {
            typename detail::ConstPointer<T>::held inner{};
            fill(inner);
            value = std::make_shared<const typename detail::ConstPointer<T>::held>(
                std::move(inner));  // a drawing record, never null
        } else if constexpr (detail::SharedList<T>::value) {
            if (depth_ < MAX_DEPTH && (everything_ || coin())) {
                typename detail::SharedList<T>::items items;
                fill(items);
                value = T(std::move(items));
            } else {
                value = std::nullopt;
            }
        } else if constexpr (requires {
                                 value.view();
                                 value.shares_storage_with(value);
                             }) {
            value = T(text());  // a shared text
        } else if constexpr (requires {
                                 value.get();
                                 value.shares_storage_with(value);
                             }) {
            typename std::remove_cvref_t<decltype(value.get())> inner{};
            fill(inner);
            value = T(std::move(inner));  // a shared value
        } else if constexpr (requires { std::variant_size<T>::value; }) {
            const std::size_t chosen = rng_() % std::variant_size_v<T>;
            chosen_[std::type_index(typeid(T))].insert(chosen);
            fill_alternative(value, chosen, std::make_index_sequence<std::variant_size_v<T>>{});
        } else if constexpr (requires {
                                 typename T::value_type;
                                 value.has_value();
                             }) {
            if (depth_ < MAX_DEPTH && (everything_ || coin())) {
                typename T::value_type inner{};
                fill(inner);
                value = std::move(inner);
            } else {
                value = std::nullopt;
            }
        } else if constexpr (requires {
                                 value.first;
                                 value.second;
                             }) {
            fill(value.first);
            fill(value.second);
        } else if constexpr (requires {
                                 typename T::key_type;
                                 typename T::mapped_type;
                             }) {
            value.clear();
            const int n = count();
            for (int i = 0; i < n; ++i) {
                typename T::key_type key{};
                typename T::mapped_type mapped{};
                fill(key);
                fill(mapped);
                value.insert_or_assign(std::move(key), std::move(mapped));
            }
        } else if constexpr (requires { value.push_back(typename T::value_type{}); }) {
            value.clear();
            const int n = count();
            for (int i = 0; i < n; ++i) fill(value.emplace_back());
        } else {
            ++depth_;
            testing_support::for_each_field(value, [&](auto& field) { fill(field); });
            --depth_;
            // The markup a drawing item replays on save is no part of its
            // JSON form, so a record read back never holds one.
            if constexpr (std::is_same_v<T, docx_parse::RunDrawing> ||
                          std::is_same_v<T, docx_parse::RunShape> ||
                          std::is_same_v<T, docx_parse::RunHorizontalRule> ||
                          std::is_same_v<T, docx_parse::RunChart>)
                value.source.reset();
        }
    }

    // The alternatives of variant V this filler has chosen so far, so a test
    // can show that its records held every kind.
    template <class V>
    const std::set<std::size_t>& chosen() const {
        static const std::set<std::size_t> none;
        auto found = chosen_.find(std::type_index(typeid(V)));
        return found == chosen_.end() ? none : found->second;
    }

  private:
    // Records that hold themselves stop growing past this depth, which still
    // reaches a drawing in a run of a paragraph in a table cell.
    static constexpr int MAX_DEPTH = 10;

    template <class V, std::size_t... I>
    void fill_alternative(V& value, std::size_t chosen, std::index_sequence<I...>) {
        ((I == chosen ? (fill(value.template emplace<I>()), void()) : void()), ...);
    }

    bool coin() { return rng_() % 2 == 0; }
    // A list's length: none past the depth, one when filling everything.
    int count() {
        if (depth_ >= MAX_DEPTH) return 0;
        return everything_ ? 1 : static_cast<int>(rng_() % 3);
    }
    double number() {
        static constexpr double SAMPLES[] = {0.0, -0.0, 1.0, 24.0, -3.5, 1e-7, 12345.678, 1e300};
        return SAMPLES[rng_() % std::size(SAMPLES)];
    }
    std::string text() {
        static const char* SAMPLES[] = {
            "", "single", "FF0000", "a\"b\\c", "tab\there", "\xC3\xA7\xE2\x82\xAC", "\x01"};
        return SAMPLES[rng_() % std::size(SAMPLES)];
    }

    std::mt19937 rng_;
    std::map<std::type_index, std::set<std::size_t>> chosen_;
    bool everything_ = false;
    int depth_ = 0;
};

// read(to_value(x)) == x in every flavour, and the text equals the tree.
template <class T>
std::string round_trip(const T& value, const platform::json::Codec<T>& codec) {
    namespace json = platform::json;
    const json::Value tree = json::to_value(value, codec);
    const std::string text = json::to_text(value, codec);
    auto parsed = json::parse_value(text);
    if (!parsed) return "text does not parse: " + parsed.error().message();
    if (!(*parsed == tree)) return "text " + text + " differs from tree " + json::to_text(tree);
    const std::string tree_text = json::to_text(tree);
    for (const json_test::Via via : json_test::ALL_VIAS) {
        T back{};
        const std::string read = json_test::read_via(via, tree_text, codec, &back);
        if (read != "ok") return std::string(json_test::via_name(via)) + ": " + read;
        if (!(back == value)) return std::string(json_test::via_name(via)) + " differs: " + text;
    }
    return "ok";
}

}  // namespace model_json_test

namespace model_json_test {

// What each flavour says of one input: the tree's result, buffered content's
// where it differs, and text's where it differs from buffered content.
struct Expected {
    std::string tree;
    std::string buffered;
    std::string text;

    std::string in(json_test::Via via) const {
        if (via == json_test::Via::Tree || buffered.empty()) {
            if (via == json_test::Via::Text && !text.empty()) return text;
            return tree;
        }
        if (via == json_test::Via::Text && !text.empty()) return text;
        return buffered;
    }
};

template <class T>
void expect_reads(const platform::json::Codec<T>& codec, const std::string& input,
                  const Expected& expected, const char* where) {
    for (const json_test::Via via : json_test::ALL_VIAS)
        EXPECT_EQ(json_test::read_via(via, input, codec), expected.in(via))
            << where << ": " << input << " via " << json_test::via_name(via);
}

}  // namespace model_json_test
