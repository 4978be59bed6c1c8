/*
 * Checks canonical JSON text. Objects have their keys sorted, while maps keep insertion order
 * under a "$map" tag. Numbers have one written form, and binaries and dates use tagged objects.
 * Bad values are refused with exact messages. The canonical() helper turns a write failure into
 * "error: " plus the message, so both outcomes compare as strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/hash/sha256.hpp"
#include "platform/json/canonical.hpp"
#include "platform/json/text_reader.hpp"

namespace json = platform::json;
using json::CanonicalValue;

namespace {

std::string canonical(const CanonicalValue& value) {
    std::string out;
    auto ok = json::write_canonical_json(value, out);
    if (!ok) return "error: " + ok.error().message();
    return out;
}

CanonicalValue object(json::CanonicalMembers members) {
    return CanonicalValue(json::CanonicalObject{std::move(members)});
}
CanonicalValue map(json::CanonicalMembers members) {
    return CanonicalValue(json::CanonicalMap{std::move(members)});
}

}  // namespace

TEST(CanonicalJson, ObjectsSortMapsKeepOrder) {
    // Keys sort by byte value, so "Z" (0x5A) comes before "a", and the prefix "a" comes before
    // "ab".
    EXPECT_EQ(canonical(object({{"b", 1.0}, {"a", 2.0}})), R"({"a":2,"b":1})");
    EXPECT_EQ(canonical(object({{"ab", 1.0}, {"a", 2.0}, {"Z", true}})),
              R"({"Z":true,"a":2,"ab":1})");
    EXPECT_EQ(canonical(object({{"a", 2.0}, {"b", 1.0}})),
              canonical(object({{"b", 1.0}, {"a", 2.0}})));
    // A map is written as [key, value] pairs in the given order, so reordered maps give different
    // text.
    EXPECT_EQ(canonical(map({{"b", 1.0}, {"a", nullptr}})), R"({"$map":[["b",1],["a",null]]})");
    EXPECT_NE(canonical(map({{"a", 2.0}, {"b", 1.0}})), canonical(map({{"b", 1.0}, {"a", 2.0}})));
    EXPECT_EQ(canonical(CanonicalValue(CanonicalValue::Array{})), "[]");
    EXPECT_EQ(canonical(object({})), "{}");
}

TEST(CanonicalJson, NumbersInOneForm) {
    struct Case {
        double value;
        const char* text;
    };
    // -0.0 loses its sign, and whole numbers drop any fraction. Values up to 1e20 are written in
    // full digits, while 1e21 and small values such as 1e-7 use exponent form.
    const Case cases[] = {{1, "1"},
                          {1e0, "1"},
                          {-0.0, "0"},
                          {0.1, "0.1"},
                          {1e-7, "1e-7"},
                          {1e21, "1e+21"},
                          {1e20, "100000000000000000000"},
                          {1.5e300, "1.5e+300"},
                          {-12.5, "-12.5"}};
    for (const auto& c : cases) EXPECT_EQ(canonical(CanonicalValue(c.value)), c.text);

    // 9007199254740993 is 2^53+1, which a double cannot hold, so parsing rounds it to 2^53 =
    // 9007199254740992.
    auto tree = json::parse_value("[9007199254740993, 1.0, -3]");
    auto converted = json::canonical_value_from_json(*tree);
    ASSERT_TRUE(converted);
    EXPECT_EQ(canonical(*converted), "[9007199254740992,1,-3]");
}

TEST(CanonicalJson, TaggedForms) {
    EXPECT_EQ(canonical(CanonicalValue(json::CanonicalBinary{{'h', 'i', '!'}})),
              R"({"$binary":{"base64":"aGkh","byteLength":3}})");
    EXPECT_EQ(canonical(CanonicalValue(json::CanonicalBinary{})),
              R"({"$binary":{"base64":"","byteLength":0}})");
    // Calendar values are not checked: February 30 and hour 25 are accepted.
    EXPECT_EQ(canonical(CanonicalValue(json::CanonicalDate{"2024-02-30T25:61:61.999Z"})),
              R"({"$date":"2024-02-30T25:61:61.999Z"})");
    EXPECT_EQ(canonical(CanonicalValue(std::string("\x1f\x7f/é", 5))), "\"\\u001f\x7f/é\"");
}

TEST(CanonicalJson, Refusals) {
    struct Case {
        CanonicalValue value;
        const char* error;
    };
    // Duplicate keys are refused in objects and maps alike, with the key quoted and escaped in the
    // message. NaN inside an array, a date without milliseconds and a date with a space for 'T'
    // are also refused.
    const Case cases[] = {
        {object({{"a", 1.0}, {"a", 1.0}}), "error: canonical object contains duplicate key \"a\""},
        {map({{"k\"\t", 1.0}, {"k\"\t", 2.0}}),
         "error: canonical map contains duplicate key \"k\\\"\\t\""},
        {CanonicalValue(CanonicalValue::Array{1.0, std::nan("")}),
         "error: canonical JSON cannot encode a non-finite number"},
        {CanonicalValue(json::CanonicalDate{"2024-05-01T12:00:00Z"}),
         "error: canonical date is not a UTC ISO-8601 value: \"2024-05-01T12:00:00Z\""},
        {CanonicalValue(json::CanonicalDate{"2024-05-01 12:00:00.000Z"}),
         "error: canonical date is not a UTC ISO-8601 value: \"2024-05-01 12:00:00.000Z\""},
    };
    for (const auto& c : cases) EXPECT_EQ(canonical(c.value), c.error);
    EXPECT_EQ((json::CanonicalJsonError{json::CanonicalJsonError::Kind::Serialization,
                                        "x at line 1 column 2"})
                  .message(),
              "canonical serialization failed: x at line 1 column 2");
    EXPECT_EQ(json::quote_for_message(std::string("a\0\x01\xc2\x85", 5)), "\"a\\0\\u{1}\\u{85}\"");
}

TEST(CanonicalJson, DocumentTextAndFingerprint) {
    const CanonicalValue value = object({{"b", nullptr}, {"a", CanonicalValue::Array{true}}});
    auto text = json::canonical_document_text(value);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "docx-document-canonical-v1\n{\"a\":[true],\"b\":null}\n");
    auto fingerprint = json::canonical_fingerprint(value);
    ASSERT_TRUE(fingerprint);
    // The fingerprint hashes the whole document text, header line and trailing newline included,
    // not just the JSON.
    EXPECT_EQ(*fingerprint, platform::hash::sha256_hex(*text));
    EXPECT_EQ(fingerprint->size(), 64u);
    // A non-finite value cannot be encoded, so no fingerprint is produced.
    EXPECT_FALSE(json::canonical_fingerprint(CanonicalValue(INFINITY)));
}
