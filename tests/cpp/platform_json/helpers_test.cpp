/*
 * Checks the JSON helper layer. It covers a string view with no storage, a value writer that
 * builds a tree whose keys come out sorted, a text writer that keeps fields in call order, and the
 * optional-scalar readers with their type-error details.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/entry_steps.hpp"
#include "platform/json/text_reader.hpp"
#include "platform/json/text_writer.hpp"
#include "platform/json/value_reader.hpp"
#include "platform/json/value_writer.hpp"

namespace json = platform::json;

// An empty view without storage (a default-made one) is an empty string: the
// sanitizer tree's undefined-behaviour check fails if its null is copied from.
TEST(JsonValue, EmptyViewWithoutStorageIsAnEmptyString) {
    const json::Value v{std::string_view{}};
    ASSERT_TRUE(v.is_string());
    EXPECT_EQ(v.as_string(), "");
}

TEST(JsonValueWriter, FieldsReplaceAndMapNonFiniteToNull) {
    // The tag starts the object, but the tree sorts keys, so "kind" ends up between "empty" and
    // "neg".
    json::JsonValueWriter w = json::JsonValueWriter::begin_tagged_object("kind", "paragraph");
    w.field_str("b", "x");
    w.field_f64("a", NAN);
    // A second field under "b" replaces the first, leaving "y".
    w.field_str("b", "y");
    // field_opt_u32 takes no key and writes under "sourceOrdinal".
    w.field_opt_u32(7);
    w.field_opt_i64("neg", -1);
    w.field_opt_u8("u8", 255);
    w.field_opt_bool("absent", std::nullopt);
    // The tree writer keeps a fraction on whole doubles: 2.0 is written as "2.0".
    w.field_f64("two", 2.0);
    w.field_str_list("empty", std::vector<std::string>{});
    w.field_opt_f64_list("widths", std::vector<double>{3, INFINITY});
    // A key set with no value after it is replaced by the next set_key, so "dropped" never
    // appears.
    w.set_key("dropped");
    w.set_key("pending");
    w.field_value(json::Value(true));
    EXPECT_EQ(
        json::to_text(std::move(w).end()),
        R"({"a":null,"absent":null,"b":"y","empty":[],"kind":"paragraph","neg":-1,"pending":true,)"
        R"("sourceOrdinal":7,"two":2.0,"u8":255,"widths":[3.0,null]})");
    const std::vector<std::optional<double>> values{1.0, std::nullopt, NAN, 2.5};
    // A missing entry and NaN both become null.
    EXPECT_EQ(json::to_text(json::JsonValueWriter::opt_f64_list(values)), "[1.0,null,null,2.5]");
}

TEST(JsonTextWriter, FieldHelpersAndEntrySteps) {
    json::JsonTextWriter w;
    w.begin_object();
    // The value comes before the key in field_type_tag's arguments.
    w.field_type_tag("text", "kind");
    w.field_opt_u32(std::nullopt);
    w.field_opt_f64("fontSize", NAN);
    w.field_opt_str_list("labels", std::nullopt);
    json::write_opt_i64_entry(w, "pos", -3);
    // Integer and floating Values stay distinct: 5u writes 5, while 5.0 writes 5.0.
    json::write_number_entry(w, "n", json::Value(5u));
    json::write_number_entry(w, "f", json::Value(5.0));
    json::write_value_list_entry(w, "v", std::vector<json::Value>{json::Value(), json::Value("s")});
    w.key("map");
    const std::vector<std::pair<std::string, std::string>> map{{"top", "1"}, {"bottom", "2"}};
    // The pairs are written as an object in vector order, "top" before "bottom".
    w.text_map(map);
    w.end_object();
    EXPECT_EQ(w.text(),
              R"({"kind":"text","sourceOrdinal":null,"fontSize":null,"labels":null,"pos":-3,)"
              R"("n":5,"f":5.0,"v":[null,"s"],"map":{"top":"1","bottom":"2"}})");
}

TEST(JsonValueReader, OptionalScalars) {
    EXPECT_EQ(json::JsonValueReader::opt_string(json::Value()).value(), std::nullopt);
    // A string long enough to pass any inline storage.
    EXPECT_EQ(json::JsonValueReader::opt_string(json::Value("a long text beyond the inline size"))
                  .value(),
              "a long text beyond the inline size");
    // opt_f64 accepts an integer and widens it to a double.
    EXPECT_EQ(json::JsonValueReader::opt_f64(json::Value(-3)).value(), -3.0);
    EXPECT_EQ(json::JsonValueReader::opt_string(json::Value(1.5)).error().detail,
              "invalid type: floating point `1.5`, expected a string");
    EXPECT_EQ(json::JsonValueReader::opt_f64(json::Value("1.5")).error().detail,
              "invalid type: string \"1.5\", expected f64");
    EXPECT_EQ(json::JsonValueReader::opt_bool(json::Value(7)).error().detail,
              "invalid type: integer `7`, expected a boolean");
}
