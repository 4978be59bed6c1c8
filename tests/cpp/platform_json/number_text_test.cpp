// The two number layouts that name values in texts: every digit of an
// integral value, and the shortest digits without an exponent.

#include <gtest/gtest.h>

#include <limits>

#include "platform/json/number_format.hpp"

namespace json = platform::json;

// Negative zero loses its sign. 1e23 prints the exact binary value it holds rather than the
// decimal it was written as. One past 2^53 rounds to 2^53 once it is a double.
TEST(NumberText, IntegralDigits) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {3.0, "3"},
        {-7.0, "-7"},
        {-0.0, "0"},
        {1e23, "99999999999999991611392"},
        {9007199254740993.0, "9007199254740992"},
        {-1e21, "-1000000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::format_integral_digits(c.value), c.text) << c.text;
    const std::string largest = json::format_integral_digits(std::numeric_limits<double>::max());
    // The largest double is about 1.8e308, so all of its integral digits come to 309 characters;
    // 1e300 likewise gives 301.
    EXPECT_EQ(largest.size(), 309u);
    EXPECT_TRUE(largest.starts_with("17976931348623157"));
    EXPECT_EQ(json::format_integral_digits(1e300).size(), 301u);
}

TEST(NumberText, PlainShortest) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1e-7, "0.0000001"},  {0.1, "0.1"},
        {-2.5, "-2.5"},       {0.000001, "0.000001"},
        {123.456, "123.456"}, {1.5e-10, "0.00000000015"},
        {2.0, "2"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::format_plain_shortest(c.value), c.text) << c.text;
    const std::string tiny = json::format_plain_shortest(5e-324);
    EXPECT_TRUE(tiny.starts_with("0.000")) << tiny;
    EXPECT_TRUE(tiny.ends_with("5")) << tiny;
    // 5e-324 is the smallest positive double, and its shortest digit is the single 5. Written out,
    // that is "0.", then 323 zeros, then the 5: 326 characters.
    EXPECT_EQ(tiny.size(), 2u + 323u + 1u);
}
