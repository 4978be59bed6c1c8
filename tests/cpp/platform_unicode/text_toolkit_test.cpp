// White space trimming, UTF-8 checks and UTF-16 measures on tables of text.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/unicode/utf16_units.hpp"
#include "platform/unicode/white_space.hpp"

namespace {

using namespace platform::unicode;

TEST(WhiteSpace, TrimsUnicodeWhiteSpaceOnly) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    const Case cases[] = {
        {"  Arial\t\n", "Arial"},
        {"\xC2\xA0"
         "Calibri"
         "\xE3\x80\x80",
         "Calibri"},  // no-break and ideographic space
        {"\xE2\x80\x8B"
         "x",
         "\xE2\x80\x8B"
         "x"},  // zero-width space is not White_Space
        {"a b", "a b"},
        {" \xE2\x80\x83 ", ""},
        {"x\xC2", "x\xC2"},  // a cut sequence is kept, never read past
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(trim_unicode_space(c.text), c.trimmed) << c.text;
}

TEST(Utf8, Validation) {
    EXPECT_TRUE(is_valid_utf8("plain ascii text longer than eight bytes"));
    EXPECT_TRUE(is_valid_utf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
    EXPECT_FALSE(is_valid_utf8("abc\xC3"));           // truncated
    EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(is_valid_utf8("\xE0\x80\xAF"));      // overlong
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // above U+10FFFF
    EXPECT_FALSE(is_valid_utf8("eight ok\xFF"));      // after an ASCII word
    EXPECT_EQ(sanitize_utf8("a\xFF"
                            "b\xC3"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

// Where decoding stops and how long the bad sequence is: the longest start
// of a valid sequence, or none when the text ends inside one.
TEST(Utf8, FirstError) {
    struct Case {
        std::string_view text;
        std::optional<Utf8Error> error;
    };
    const Case cases[] = {
        {"ok \xC3\xA9", std::nullopt},
        {"ab\xFF", Utf8Error{2, 1}},
        {"a\xC0\xAF", Utf8Error{1, 1}},
        {"\xE2\x82"
         "A",
         Utf8Error{0, 2}},
        {"\xE0\x80\xAF", Utf8Error{0, 1}},  // overlong: the second byte already fails
        {"\xED\xA0\x80", Utf8Error{0, 1}},  // surrogate
        {"\xF0\x9F\x98"
         "x",
         Utf8Error{0, 3}},
        {"x\xF0\x9F\x98", Utf8Error{1, std::nullopt}},
        {"x\xE2", Utf8Error{1, std::nullopt}},
    };
    for (const Case& c : cases) {
        const auto error = first_utf8_error(c.text);
        ASSERT_EQ(error.has_value(), c.error.has_value()) << c.text;
        if (!error) continue;
        EXPECT_EQ(error->valid_up_to, c.error->valid_up_to) << c.text;
        EXPECT_EQ(error->error_length, c.error->error_length) << c.text;
    }
}

TEST(Utf16, LengthsAndCuts) {
    // "a", "é", "€", "😀": 1 + 1 + 1 + 2 units.
    const std::string_view text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(utf16_length(text), 5u);
    struct Case {
        std::uint64_t units;
        std::size_t byte;
        bool inside_pair;
    };
    const Case cases[] = {{0, 0, false}, {2, 3, false},  {3, 6, false},
                          {4, 6, true},  {5, 10, false}, {9, 10, false}};
    for (const auto& c : cases) {
        const Utf8Cut cut = utf8_cut(text, c.units);
        EXPECT_EQ(cut.byte, c.byte) << c.units;
        EXPECT_EQ(cut.inside_pair, c.inside_pair) << c.units;
    }
}

}  // namespace
