/*
 * Checks the JSON number formatters, the streaming TextWriter and the Value tree against fixed
 * tables of expected text. The two helpers format into a stack buffer of FLOAT_TEXT_CAPACITY
 * bytes, and the formatter's return value bounds the text they copy out. The writer tests check
 * escaping and automatic comma placement. The tree tests check key order, number kinds, deep
 * nesting and a parse/print round trip over random trees. A final randomized test compares float
 * output with std::to_chars and std::strtod.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/json/number_format.hpp"
#include "platform/json/text_reader.hpp"
#include "platform/json/text_writer.hpp"
#include "platform/json/value.hpp"

namespace json = platform::json;

namespace {

std::string json_float(double value) {
    char buffer[json::FLOAT_TEXT_CAPACITY];
    return std::string(buffer, json::format_json_float(value, buffer));
}

std::string ecmascript(double value) {
    char buffer[json::FLOAT_TEXT_CAPACITY];
    return std::string(buffer, json::format_ecmascript_number(value, buffer));
}

}  // namespace

TEST(FloatForms, JsonFloatForm) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* text;
    };
    // The table fixes the JSON form's choices: fixed notation from 0.00001 up to 1e15 and an
    // exponent outside it (1e-6, 1e16), a ".0" on integral values, an explicit "+" on positive
    // exponents, a kept sign on -0.0, and null for NaN and both infinities.
    const Case cases[] = {
        {0.000001, "1e-6"},
        {0.00001, "0.00001"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {7, "7.0"},
        {816, "816.0"},
        {1234.5, "1234.5"},
        {123.25, "123.25"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.00125, "0.00125"},
        {1.25e-7, "1.25e-7"},
        {1.5e-7, "1.5e-7"},
        {1.25e300, "1.25e+300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::nan(""), "null"},
        {inf, "null"},
        {-inf, "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(json_float(c.value), c.text) << c.text;
}

TEST(FloatForms, EcmaScriptNumberForm) {
    struct Case {
        double value;
        const char* text;
    };
    // Unlike the JSON form, integers get no ".0" and -0.0 prints as "0". Fixed notation runs from
    // 1e-6 to 1e20. The literal 9007199254740993.0 is not representable and rounds to 2^53, so its
    // text is 9007199254740992.
    const Case cases[] = {
        {1, "1"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {1e-7, "1e-7"},
        {1e-6, "0.000001"},
        {1e21, "1e+21"},
        {1e20, "100000000000000000000"},
        {1.5e300, "1.5e+300"},
        {-2.5, "-2.5"},
        {123456.789, "123456.789"},
        {9007199254740993.0, "9007199254740992"},
    };
    for (const auto& c : cases) EXPECT_EQ(ecmascript(c.value), c.text) << c.text;
}

TEST(TextWriter, EscapesOnlyWhatJsonRequires) {
    struct Case {
        std::string text;
        const char* written;
    };
    const Case cases[] = {
        {"", R"("")"},
        {std::string("q\"b\\t\tn\n\x01\x1f\x7f", 11), "\"q\\\"b\\\\t\\tn\\n\\u0001\\u001f\x7f\""},
        {"a/é", "\"a/é\""},
        {std::string("\b\f\r\0", 4), R"("\b\f\r\u0000")"},
    };
    for (const auto& c : cases) {
        // A new writer per case, so each expected text is a single bare string.
        json::TextWriter w;
        w.string(c.text);
        EXPECT_EQ(w.text(), c.written);
    }
}

TEST(TextWriter, PlacesCommasBetweenEntriesAndElements) {
    json::TextWriter w;
    w.begin_object();
    // f64(3) prints "3.0" and f64(INFINITY) prints null, as in the JSON float form. The expected
    // text shows that the writer inserts every comma itself, after each key/value pair and between
    // array elements.
    w.key("a").begin_array().f64(3).f64(INFINITY).end_array();
    w.key("b").begin_object().end_object();
    // The largest uint64 prints in full, which it could not do if it passed through a double.
    w.key("c").u64(18446744073709551615u);
    w.key("d").i64(-4);
    w.key("e").null();
    w.key("f").boolean(false);
    w.end_object();
    EXPECT_EQ(w.text(),
              R"({"a":[3.0,null],"b":{},"c":18446744073709551615,"d":-4,"e":null,"f":false})");
}

TEST(ValueTree, ObjectsKeepKeysSortedAndLastWriteWins) {
    json::Object object;
    object.insert_or_assign("b", json::Value(1));
    object.insert_or_assign("a", json::Value(2));
    // Reassigning "b" replaces its value, so the size stays 2 and the printed object holds b:3.
    // Keys print as a then b even though b was inserted first.
    object.insert_or_assign("b", json::Value(3));
    EXPECT_EQ(object.size(), 2u);
    EXPECT_EQ(json::to_text(json::Value(std::move(object))), R"({"a":2,"b":3})");
}

TEST(ValueTree, PrintsNumbersInTheirKind) {
    // Integers print without a decimal point and doubles keep ".0", even when both hold 5.
    json::Array array{json::Value(5u), json::Value(5.0), json::Value(std::int64_t{-3}),
                      json::Value(12.0)};
    EXPECT_EQ(json::to_text(json::Value(std::move(array))), "[5,5.0,-3,12.0]");
}

TEST(ValueTree, DeepTreesPrintAndDropWithoutRecursion) {
    json::Value root;
    for (int i = 0; i < 200000; ++i) {
        json::Array wrapper;
        wrapper.push_back(std::move(root));
        root = json::Value(std::move(wrapper));
    }
    const std::string text = json::to_text(root);
    // Each of the 200000 array levels adds "[" and "]", and the innermost default Value adds 4
    // characters. Both printing and destroying root must get through that depth.
    EXPECT_EQ(text.size(), 200000u * 2 + 4);
}

namespace {

// A random tree of every kind, at most `depth` levels deep.
json::Value random_value(std::mt19937_64& rng, int depth) {
    // At depth 0 only kinds 0 to 6 can be picked, so no array or object is made and nesting stops.
    std::uniform_int_distribution<int> pick(0, depth > 0 ? 8 : 6);
    switch (pick(rng)) {
        case 0:
            return json::Value();
        case 1:
            return json::Value(rng() % 2 == 0);
        case 2:
            return json::Value(static_cast<std::uint64_t>(rng()));
        case 3:
            // Setting the top bit makes every signed case negative.
            return json::Value(static_cast<std::int64_t>(rng() | (1ull << 63)));
        case 4: {
            double d;
            // Random bit patterns reach subnormals and extreme exponents. NaN and infinity become
            // 0.5 because the writer prints them as null, which would not parse back as the same
            // number.
            std::uint64_t bits = rng();
            std::memcpy(&d, &bits, sizeof d);
            return json::Value(std::isfinite(d) ? d : 0.5);
        }
        case 5:
        // Strings are drawn twice as often as any other single kind.
        case 6: {
            std::string s;
            const std::size_t n = rng() % 12;
            // The fragments mix bytes that need escapes with ones that don't, including a
            // four-byte UTF-8 sequence.
            static const char* fragments[] = {"a", "\"", "\\", "\n", "\x01",
                                              "é", "😀",  "/",  " ",  "\x7f"};
            for (std::size_t i = 0; i < n; ++i) s += fragments[rng() % 10];
            return json::Value(std::move(s));
        }
        case 7: {
            json::Array array;
            const std::size_t n = rng() % 5;
            for (std::size_t i = 0; i < n; ++i) array.push_back(random_value(rng, depth - 1));
            return json::Value(std::move(array));
        }
        default: {
            json::Object object;
            const std::size_t n = rng() % 5;
            // Keys come from only six one-letter names, so repeated keys are common and exercise
            // insert_or_assign replacing a value.
            for (std::size_t i = 0; i < n; ++i)
                object.insert_or_assign(std::string(1, static_cast<char>('a' + rng() % 6)),
                                        random_value(rng, depth - 1));
            return json::Value(std::move(object));
        }
    }
}

}  // namespace

TEST(ValueTree, TextRoundTripIsIdentity) {
    // A fixed seed makes every failing tree reproducible.
    std::mt19937_64 rng(20261213);
    for (int i = 0; i < 2000; ++i) {
        const json::Value original = random_value(rng, 6);
        const std::string text = json::to_text(original);
        auto back = json::parse_value(text);
        ASSERT_TRUE(back) << text << ": " << back.error().message();
        ASSERT_EQ(*back, original) << text;
        // Printing the parsed tree must give the same text again, not just an equal value.
        EXPECT_EQ(json::to_text(*back), text);
    }
}

TEST(FloatForms, FewDecimalsAgreeWithTheGeneralConversion) {
    // Every text must read back as its value and carry no more digits than
    // the shortest form from std::to_chars.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200000; ++i) {
        double value;
        // There are four sources: three-decimal values below 1000, integers below 1e8 scaled by
        // 10^0 to 10^8, 53-bit fractions, and arbitrary bit patterns with non-finite values
        // replaced.
        switch (i % 4) {
            case 0:
                value = static_cast<double>(rng() % 1000000) / 1000.0;
                break;
            case 1:
                value = static_cast<double>(rng() % 100000000) /
                        std::pow(10.0, static_cast<double>(rng() % 9));
                break;
            case 2:
                // Keeping the top 53 bits and dividing by 2^53 gives an exactly representable
                // value in [0, 1).
                value = static_cast<double>(rng() >> 11) / 9007199254740992.0;
                break;
            default: {
                const std::uint64_t bits = rng();
                std::memcpy(&value, &bits, sizeof value);
                if (!std::isfinite(value)) value = 1.5;
            }
        }
        char buffer[json::FLOAT_TEXT_CAPACITY];
        const std::string text(buffer, json::format_json_float(value, buffer));
        char reference[64];
        // With no precision given, scientific to_chars yields the shortest digits that read back
        // exactly.
        const auto end = std::to_chars(reference, reference + sizeof reference, value,
                                       std::chars_format::scientific)
                             .ptr;
        const std::string sci(reference, end);
        std::string ref_digits;
        // This keeps the mantissa digits and drops trailing zeros, so "1.25e+02" becomes "125".
        for (char c : sci.substr(0, sci.find('e')))
            if (c >= '0' && c <= '9') ref_digits.push_back(c);
        while (ref_digits.size() > 1 && ref_digits.back() == '0') ref_digits.pop_back();
        std::string digits;
        for (char c : text.substr(0, text.find('e')))
            if (c >= '0' && c <= '9') digits.push_back(c);
        while (digits.size() > 1 && digits.front() == '0') digits.erase(digits.begin());
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        ASSERT_EQ(digits, ref_digits) << text << " vs " << sci;
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

TEST(ValueTree, DeepTreesCopyWithoutRecursion) {
    json::Value root;
    for (int i = 0; i < 200000; ++i) {
        json::Object wrapper;
        wrapper.insert_or_assign("k", std::move(root));
        json::Array list;
        list.push_back(json::Value(std::move(wrapper)));
        // Each of the 200000 levels nests an object inside an array beside a string, so copying
        // the tree must get through both kinds of container at that depth.
        list.push_back(json::Value("a text longer than fourteen bytes"));
        root = json::Value(std::move(list));
    }
    const json::Value copy = root;
    EXPECT_EQ(json::to_text(copy), json::to_text(root));
}
