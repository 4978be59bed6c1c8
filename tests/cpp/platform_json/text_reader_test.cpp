/*
 * Checks parse_value and parse_content on malformed and edge-case text. The cases cover error
 * messages with their line and column, the nesting limit, whitespace and trailing text, which kind
 * each number gets, string escapes and UTF-8 checks, and repeated or unordered keys. parse_error
 * turns each result into "ok" or the full error message, so cases compare as plain strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json/text_reader.hpp"
#include "platform/json/text_writer.hpp"

namespace json = platform::json;

namespace {

std::string parse_error(std::string_view text) {
    auto value = json::parse_value(text);
    if (value) return "ok";
    return value.error().message();
}

// nested(2) gives "[[]]", which is two levels.
std::string nested(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

}  // namespace

// The column is the 1-based position of the offending character: in "[1 2]" the unexpected 2 is
// the 4th character. At end of input it is the count of characters read on the last line, so ""
// gives column 0 and "[1,2" gives column 4.
TEST(TextReader, SyntaxErrorsCarryMessageAndPosition) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   \n  ", "EOF while parsing a value at line 2 column 2"},
        {"[1,2", "EOF while parsing a list at line 1 column 4"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"trUe", "expected ident at line 1 column 3"},
        {"[1,\n x]", "expected value at line 2 column 2"},
        {"\"a\\qb\"", "invalid escape at line 1 column 4"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-a", "invalid number at line 1 column 2"},
        {"01", "invalid number at line 1 column 2"},
        {"1.e3", "invalid number at line 1 column 3"},
        {"1e400", "number out of range at line 1 column 5"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 2"},
        {"\"a\x01\"",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"\"\\ud800x\"", "unexpected end of hex escape at line 1 column 8"},
        {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
        {"[1] x", "trailing characters at line 1 column 5"},
        {"NaN", "expected value at line 1 column 1"},
    };
    // Streaming the input names the failing case in the report.
    for (const auto& c : cases) EXPECT_EQ(parse_error(c.text), c.error) << c.text;
}

// The 128th '[' sits at column 128 and is where the limit trips; 127 levels still parse.
TEST(TextReader, NestingBudgetAllows127Levels) {
    EXPECT_EQ(parse_error(nested(127)), "ok");
    EXPECT_EQ(parse_error(nested(128)), "recursion limit exceeded at line 1 column 128");
    // The budget also holds for objects and for hostile depths far beyond it.
    std::string objects;
    // 128 unclosed object openings; only the message prefix is checked, since rfind(..., 0) == 0
    // tests starts-with.
    for (int i = 0; i < 128; ++i) objects += "{\"a\":";
    EXPECT_EQ(parse_error(objects).rfind("recursion limit exceeded", 0), 0u);
    // A million '[' must stop at the limit rather than exhaust the stack before reaching the end
    // of input.
    EXPECT_EQ(parse_error(std::string(1'000'000, '[')).rfind("recursion limit exceeded", 0), 0u);
}

TEST(TextReader, BlankTailsReadOtherTailsFail) {
    // Spaces, tabs, CR and LF after the value are allowed.
    EXPECT_EQ(parse_error(" {} \t\r\n "), "ok");
    EXPECT_EQ(parse_error("{}x"), "trailing characters at line 1 column 3");
    // A second value after whitespace counts as trailing characters, reported at its own column 3.
    EXPECT_EQ(parse_error("1 2"), "trailing characters at line 1 column 3");
}

// Non-negative integers that fit u64 are Unsigned and negatives that fit i64 are Negative.
// Anything beyond that, -0, and any fraction or exponent become Float. An underflow such as 1e-400
// becomes 0.0, while an overflow such as 1e400 is an error. Floats always print with a fraction or
// an exponent.
TEST(TextReader, NumbersKeepTheirKind) {
    struct Case {
        const char* text;
        json::Kind kind;
        const char* printed;
    };
    const Case cases[] = {
        {"0", json::Kind::Unsigned, "0"},
        {"18446744073709551615", json::Kind::Unsigned, "18446744073709551615"},
        {"18446744073709551616", json::Kind::Float, "1.8446744073709552e+19"},
        {"-1", json::Kind::Negative, "-1"},
        {"-9223372036854775808", json::Kind::Negative, "-9223372036854775808"},
        {"-9223372036854775809", json::Kind::Float, "-9.223372036854776e+18"},
        {"-0", json::Kind::Float, "-0.0"},
        {"5.0", json::Kind::Float, "5.0"},
        {"1E2", json::Kind::Float, "100.0"},
        {"1e-400", json::Kind::Float, "0.0"},
    };
    for (const auto& c : cases) {
        auto value = json::parse_value(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(value->kind(), c.kind) << c.text;
        EXPECT_EQ(json::to_text(*value), c.printed) << c.text;
    }
}

TEST(TextReader, StringsDecodeEscapesAndKeepUtf8) {
    // The surrogate pair escape joins into one code point, so the second element equals the third,
    // which has the same characters as literal UTF-8.
    auto value = json::parse_value(R"(["a\"\\\/\b\f\n\r\t", "\u00e9\ud83d\ude00", "é😀"])");
    ASSERT_TRUE(value);
    const auto& array = value->as_array();
    EXPECT_EQ(array[0].as_string(), "a\"\\/\b\f\n\r\t");
    EXPECT_EQ(array[1].as_string(), "é😀");
    EXPECT_EQ(array[2].as_string(), "é😀");
    // Overlong forms and encoded surrogates are not UTF-8.
    EXPECT_NE(parse_error("\"\xc0\xaf\"").find("invalid unicode code point"), std::string::npos);
    EXPECT_NE(parse_error("\"\xed\xa0\x80\"").find("invalid unicode code point"),
              std::string::npos);
}

// The tree keeps one entry per key, the last, in sorted order. Content keeps every entry in input
// order, so the duplicate "b" stays visible there.
TEST(TextReader, TreeKeepsLastOfRepeatedKeysContentKeepsAll) {
    const char* text = R"({"b":1,"a":2,"b":3})";
    auto tree = json::parse_value(text);
    ASSERT_TRUE(tree);
    EXPECT_EQ(json::to_text(*tree), R"({"a":2,"b":3})");

    auto content = json::parse_content(text);
    ASSERT_TRUE(content);
    const auto& map = content->as_map();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0].key, "b");
    EXPECT_EQ(map[1].key, "a");
    EXPECT_EQ(map[2].key, "b");
    // The unsigned 3 is held as std::uint64_t in the content's storage.
    EXPECT_EQ(std::get<std::uint64_t>(map[2].value.storage()), 3u);
}

// Comparison is by unsigned byte: "Z" comes before lowercase letters, "x" comes before its
// extension "x1", and "é" starts with a byte above 0x7F, so it sorts last.
TEST(TextReader, ObjectKeysSortByUnsignedBytes) {
    auto tree = json::parse_value(R"({"y":0,"x1":0,"x":0,"é":0,"Z":0,"type":0,"cp1x":0})");
    ASSERT_TRUE(tree);
    EXPECT_EQ(json::to_text(*tree), R"({"Z":0,"cp1x":0,"type":0,"x":0,"x1":0,"y":0,"é":0})");
}
