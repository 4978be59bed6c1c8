// Values as texts and as JSON, and content-control facts from records.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "docx_edit/export_walk/control_facts.hpp"
#include "docx_edit/export_walk/value_text.hpp"

using namespace docx_edit;
using platform::crdt::Value;
using platform::crdt::ValueMap;

TEST(ValueText, AsText) {
    struct Case {
        Value value;
        std::optional<std::string> text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Numbers print in full decimal without an exponent. For 1e23, that is the exact value of the
    // nearest double, and a whole double prints without ".0".
    const Case cases[] = {
        {Value(1e23), "99999999999999991611392"},
        {Value(1e-7), "0.0000001"},
        {Value(3.0), "3"},
        {Value(42.5), "42.5"},
        {Value(-0.5), "-0.5"},
        {Value(std::nan("")), "NaN"},
        {Value(inf), "inf"},
        {Value(-inf), "-inf"},
        {Value(std::int64_t{-7}), "-7"},
        {Value(""), ""},
        {Value(true), std::nullopt},
        {Value(nullptr), std::nullopt},
        {Value(platform::crdt::Undefined{}), std::nullopt},
        {Value(platform::crdt::Bytes{1}), std::nullopt},
        {Value(platform::crdt::Array{}), std::nullopt},
        {Value(ValueMap{}), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(value_as_text(&c.value), c.text);
    EXPECT_EQ(value_as_text(nullptr), std::nullopt);
    const Value huge(1e300);
    // 1e300 comes out as 1 followed by 300 digits, with no exponent form.
    EXPECT_EQ(value_as_text(&huge)->size(), 301u);
}

TEST(ValueText, AsJson) {
    namespace json = platform::json;
    // A whole double becomes a JSON integer: unsigned when non-negative, signed when negative. As
    // a result, 2.0 and int64 2 give the same JSON.
    EXPECT_EQ(crdt_value_to_json(Value(2.0)), json::Value(std::uint64_t{2}));
    EXPECT_EQ(crdt_value_to_json(Value(2.0)), crdt_value_to_json(Value(std::int64_t{2})));
    EXPECT_EQ(crdt_value_to_json(Value(-3.0)), json::Value(std::int64_t{-3}));
    EXPECT_EQ(crdt_value_to_json(Value(2.5)), json::Value(2.5));
    // 2^63, just past the signed 64-bit range, stays a double.
    EXPECT_EQ(crdt_value_to_json(Value(9223372036854775808.0)), json::Value(9223372036854775808.0));
    // NaN and undefined both become JSON null.
    EXPECT_EQ(crdt_value_to_json(Value(std::nan(""))), json::Value());
    EXPECT_EQ(crdt_value_to_json(Value(platform::crdt::Undefined{})), json::Value());
    const auto bytes = crdt_value_to_json(Value(platform::crdt::Bytes{7, 255}));
    ASSERT_TRUE(bytes && bytes->is_array());
    EXPECT_EQ(json::to_text(*bytes), "[7,255]");
    const auto map = crdt_value_to_json(Value(
        ValueMap{{"b", Value(platform::crdt::Array{Value(true), Value("x")})}, {"a", Value(1.5)}}));
    // Bytes become an array of numbers. Map keys come out sorted: "a" before "b", though "b" was
    // written first.
    EXPECT_EQ(json::to_text(*map), R"({"a":1.5,"b":[true,"x"]})");
}

TEST(ControlFacts, FromRecords) {
    struct Case {
        ValueMap record;
        ControlMetadata facts;
    };
    const Case cases[] = {
        {{},
         {"c", std::nullopt, "richText", std::nullopt, std::nullopt, std::nullopt, false, false}},
        {{{"id", Value(42.0)},
          {"sdtType", Value("")},
          {"tag", Value(std::int64_t{-7})},
          {"alias", Value(42.5)},
          {"lock", Value(true)},
          {"showingPlaceholder", Value(true)},
          {"dataBinding", Value(ValueMap{})}},
         {"c", "42", "", "-7", "42.5", std::nullopt, true, true}},
        {{{"sdtType", Value(platform::crdt::Array{})},
          {"showingPlaceholder", Value("true")},
          {"dataBinding", Value(false)}},
         {"c", std::nullopt, "richText", std::nullopt, std::nullopt, std::nullopt, false, true}},
        {{{"showingPlaceholder", Value(1.0)}, {"dataBinding", Value(nullptr)}},
         {"c", std::nullopt, "richText", std::nullopt, std::nullopt, std::nullopt, false, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(walk::control_metadata("c", c.record), c.facts);
}
