/*
 * Tests how seed JSON values become attribute values and texts. json_to_attribute_value and
 * attribute_value_of strip null members, and truthy decides flag values. attribute_value_eq
 * compares values by kind, and the text functions write numbers and scalars in separate forms.
 * Each case compares an exact output text or result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "json_text.hpp"

namespace docx_edit::seed {
namespace {

using seed_test::C;
using seed_test::J;
using seed_test::T;

// Null object members are dropped at every depth, and an object left empty stays as {}, while
// nulls inside arrays remain. A null input stays null, and attribute_value_of gives an empty
// result for an array.
TEST(AttributeForm, DropsNullMembersAtEveryDepthAndKeepsArrayNulls) {
    EXPECT_EQ(T(json_to_attribute_value(J(R"({"a":null,"b":[null,1],"c":{"d":null}})"))),
              R"({"b":[null,1],"c":{}})");
    EXPECT_EQ(T(json_to_attribute_value(J(R"([{"x":null,"y":[{"z":null}]}])"))), R"([{"y":[{}]}])");
    EXPECT_TRUE(json_to_attribute_value(JsonValue()).is_null());
    EXPECT_EQ(T(attribute_value_of(J(R"({"a":1,"b":null})"))), R"({"a":1})");
    EXPECT_TRUE(attribute_value_of(J("[1,2]")).empty());
}

// NaN, the string "false", an empty array, an empty object and any non-zero number are true. The
// empty string, 0, -0.0, false, null and a missing value are false.
TEST(Truthy, FollowsTheFlagRules) {
    const JsonValue nan(std::numeric_limits<double>::quiet_NaN());
    for (const JsonValue& v : {nan, J(R"("false")"), J("[]"), J("{}"), J("-1"), J("0.5")})
        EXPECT_TRUE(truthy(&v)) << T(v);
    for (const JsonValue& v : {J(R"("")"), J("0"), J("-0.0"), J("false"), J("null")})
        EXPECT_FALSE(truthy(&v)) << T(v);
    EXPECT_FALSE(truthy(nullptr));
}

// An integer never equals a float of the same size (2 against 2.0). 0.0 equals -0.0, object member
// order does not matter, and NaN does not equal itself.
TEST(AttributeEquality, RequiresTheSameNumberKind) {
    EXPECT_FALSE(attribute_value_eq(J("2"), J("2.0")));
    EXPECT_TRUE(attribute_value_eq(J("0.0"), J("-0.0")));
    EXPECT_TRUE(attribute_value_eq(J(R"({"b":1,"a":2})"), J(R"({"a":2,"b":1})")));
    EXPECT_TRUE(attribute_value_eq(J("[1,null]"), J("[1,null]")));
    const JsonValue nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(attribute_value_eq(nan, nan));
}

// Integral floats lose ".0" and -0.0 becomes "0". Exponent form starts at 1e21 upward and at 1e-7
// downward, so 1e20 and 0.000001 print in full. Strings are re-escaped, and objects keep their
// parsed member order, while json_value_text sorts members and writes infinity as "Infinity".
TEST(TextForms, DeclarationOrderTextUsesScriptNumbersAndParsedOrder) {
    struct Case {
        const char* json;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"7", "7"},
             {"7.0", "7"},
             {"-0.0", "0"},
             {"0.1", "0.1"},
             {"1e21", "1e+21"},
             {"1e20", "100000000000000000000"},
             {"0.000001", "0.000001"},
             {"1e-7", "1e-7"},
             {"-2.5", "-2.5"},
             {R"("a\"b\n")", R"("a\"b\n")"},
             {R"({"z":1,"a":[true,null]})", R"({"z":1,"a":[true,null]})"},
         })
        EXPECT_EQ(json_scalar_to_text(C(c.json)), c.text) << c.json;
    EXPECT_EQ(json_value_text(J(R"({"b":1,"a":2})")), R"({"a":2,"b":1})");
    EXPECT_EQ(json_value_text(JsonValue(std::numeric_limits<double>::infinity())), "Infinity");
}

// An integral float below 1e15 drops ".0" in both writers (12.0 gives 12). A float of 1e15 keeps
// ".0" only in number_to_attribute_text, and 9007199254740992.0 keeps it in both. Integers print
// exactly up to 18446744073709551615, and -0.0 prints as "-0".
TEST(TextForms, AttributeTextsWriteIntegersWithinTheirRanges) {
    struct Case {
        JsonValue value;
        const char* scalar;
        const char* number;
    };
    const Case cases[] = {
        {J("12"), "12", "12"},
        {J("12.0"), "12", "12"},
        {J("-3"), "-3", "-3"},
        {J("2.5"), "2.5", "2.5"},
        {J("999999999999999"), "999999999999999", "999999999999999"},
        {J("1e15"), "1000000000000000", "1000000000000000.0"},
        {J("1000000000000000"), "1000000000000000", "1000000000000000"},
        {J("9007199254740992"), "9007199254740992", "9007199254740992"},
        {J("9007199254740992.0"), "9007199254740992.0", "9007199254740992.0"},
        {J("18446744073709551615"), "18446744073709551615", "18446744073709551615"},
        {JsonValue(-0.0), "-0", "-0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json_scalar_to_attribute_text(c.value), c.scalar) << T(c.value);
        EXPECT_EQ(number_to_attribute_text(c.value), c.number) << T(c.value);
    }
    // A string scalar is written without quotes, null and true as their words, and an array as its
    // JSON text.
    EXPECT_EQ(json_scalar_to_attribute_text(J(R"("7")")), "7");
    EXPECT_EQ(json_scalar_to_attribute_text(J("null")), "null");
    EXPECT_EQ(json_scalar_to_attribute_text(J("true")), "true");
    EXPECT_EQ(json_scalar_to_attribute_text(J("[1,2]")), "[1,2]");
}

}  // namespace
}  // namespace docx_edit::seed
