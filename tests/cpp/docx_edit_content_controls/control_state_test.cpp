// Control types, stored text values and the comparison of control states.

#include <gtest/gtest.h>

#include "docx_edit/content_controls/control_state.hpp"

using namespace docx_edit;
using platform::crdt::Array;
using platform::crdt::Undefined;
using platform::crdt::Value;
using platform::crdt::ValueMap;

namespace {

// A content item holding a nested control with the given payload.
Value item(ValueMap payload, std::optional<std::string> kind = "sdt") {
    // The payload sits under "payload", and "kind" is set only when kind holds a value, so passing
    // std::nullopt builds an item the nested collector does not count as a control.
    ValueMap out{{"payload", Value(std::move(payload))}};
    if (kind) out.emplace("kind", Value(*kind));
    return Value(std::move(out));
}

// Builds a blockSdt record whose "content" array is the given items, so control_state_includes can
// match controls by their index in that array.
ValueMap with_content(Array content) {
    return ValueMap{{"_kind", Value("blockSdt")}, {"content", Value(std::move(content))}};
}

}  // namespace

// The cases show the order of lookup. A string sdtType inside propertiesJson wins over the
// record's own sdtType, whatever the _kind. Unparseable JSON, or a non-string type there, falls
// back to the record's sdtType. A non-string or missing sdtType ends at "richText".
TEST(ControlState, Types) {
    const std::string plain_json = R"({"sdtType":"plainText"})";
    struct Case {
        ValueMap record;
        std::string type;
    };
    const Case cases[] = {
        {{{"_kind", Value("sdt")},
          {"propertiesJson", Value(plain_json)},
          {"sdtType", Value("richText")}},
         "plainText"},
        {{{"_kind", Value("blockSdt")},
          {"propertiesJson", Value(plain_json)},
          {"sdtType", Value("date")}},
         "date"},
        {{{"_kind", Value("sdt")},
          {"propertiesJson", Value("not json")},
          {"sdtType", Value("date")}},
         "date"},
        {{{"_kind", Value("sdt")}, {"propertiesJson", Value(R"({"sdtType":3})")}}, "richText"},
        {{{"sdtType", Value(7)}}, "richText"},
        {{}, "richText"},
    };
    for (const auto& c : cases) EXPECT_EQ(control_sdt_type(c.record), c.type);
}

// Only sdt and blockSdt records with a string value count, even when the string is empty. A null
// or Undefined value, a date type, another _kind or a missing _kind all give false.
TEST(ControlState, TextValues) {
    struct Case {
        ValueMap record;
        bool text_value;
    };
    const Case cases[] = {
        {{{"_kind", Value("sdt")}, {"value", Value("")}}, true},
        {{{"_kind", Value("blockSdt")}, {"value", Value("x")}, {"sdtType", Value("plainText")}},
         true},
        {{{"_kind", Value("sdt")}, {"value", Value(nullptr)}}, false},
        {{{"_kind", Value("sdt")}, {"value", Value(Undefined{})}}, false},
        {{{"_kind", Value("sdt")}, {"value", Value("d")}, {"sdtType", Value("date")}}, false},
        {{{"_kind", Value("table")}, {"value", Value("x")}}, false},
        {{{"value", Value("x")}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(control_has_text_value(c.record), c.text_value);
}

// Of the four items, index 0 is not a map, index 2 has a kind but no payload, and index 3 has no
// kind. Only index 1 and the item nested in its payload yield entries, each with its index path
// and its value paired with the default type "richText".
TEST(ControlState, NestedValues) {
    const ValueMap inner{{"value", Value("b")}};
    const Array content{
        Value("not a map"), item({{"value", Value("a")}, {"content", Value(Array{item(inner)})}}),
        Value(ValueMap{{"kind", Value("sdt")}}),
        item({{"value", Value("c")}}, std::nullopt),  // no kind: not a control
    };
    std::vector<NestedControlValue> out;
    std::vector<std::uint64_t> path;
    // Null content adds nothing and leaves out untouched.
    collect_nested_control_values(nullptr, path, out);
    EXPECT_TRUE(out.empty());
    const Value content_value(content);
    collect_nested_control_values(&content_value, path, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (NestedControlValue{{1}, {Value("a"), Value("richText")}}));
    EXPECT_EQ(out[1], (NestedControlValue{{1, 0}, {Value("b"), Value("richText")}}));
    // The walk pushes and pops its indices, so the caller's path vector comes back as it went in.
    EXPECT_TRUE(path.empty());
}

// control_state_includes(a, b) holds when every control value of b is matched in a. Values compare
// by variant as well as by number, and an empty state matches a state only if that state has no
// control values.
TEST(ControlState, Includes) {
    auto text_control = [](Value value) {
        return ValueMap{{"_kind", Value("sdt")}, {"value", std::move(value)}};
    };
    // A number never equals a big integer.
    EXPECT_FALSE(
        control_state_includes(text_control(Value(1.0)), text_control(Value(std::int64_t{1}))));
    EXPECT_TRUE(control_state_includes(text_control(Value(1.0)), text_control(Value(1.0))));
    EXPECT_FALSE(control_state_includes({}, text_control(Value("x"))));

    // at_0_and_2 has controls at indices 0 and 2, and at_2 only at index 2. The first covers the
    // second, but not the reverse, because index 0 of at_2 is the plain string "x".
    const ValueMap at_0_and_2 =
        with_content({item({{"value", Value("a")}}), Value("gap"), item({{"value", Value("c")}})});
    const ValueMap at_2 = with_content({Value("x"), Value("y"), item({{"value", Value("c")}})});
    EXPECT_TRUE(control_state_includes(at_0_and_2, at_2));
    EXPECT_FALSE(control_state_includes(at_2, at_0_and_2));
    // Content of plain strings holds no control, so even an empty state includes it.
    EXPECT_TRUE(control_state_includes({}, with_content({Value("plain")})));
    EXPECT_FALSE(control_state_includes({}, at_2));
}
