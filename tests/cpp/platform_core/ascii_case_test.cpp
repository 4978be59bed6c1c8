#include <gtest/gtest.h>

#include "platform/core/ascii_case.hpp"

namespace platform {
namespace {

TEST(AsciiCase, OnlyAsciiLettersFold) {
    // The neighbours of A–Z and a–z ('@', '[', '`', '{') differ from letters
    // by the same 0x20 that separates the cases, so a bit trick would fold
    // them too; the bytes of "Ä" and "ä" differ that way as well.
    EXPECT_EQ(ascii_lowercase("AZaz@[`{09-\xC3\x84"), "azaz@[`{09-\xC3\x84");
    EXPECT_EQ(ascii_uppercase("AZaz@[`{09-\xC3\xA4"), "AZAZ@[`{09-\xC3\xA4");

    struct Case {
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    const Case cases[] = {
        {"word/Document.XML", "word/document.xml", true},
        {"", "", true},
        {"@", "`", false},
        {"[", "{", false},
        {"\xC3\x84", "\xC3\xA4", false},
        {"abc", "abcd", false},
    };
    for (const Case& c : cases) EXPECT_EQ(equals_ignoring_ascii_case(c.a, c.b), c.equal) << c.a;
}

TEST(AsciiCase, PrefixAndSuffix) {
    EXPECT_TRUE(starts_with_ignoring_ascii_case("Image/PNG", "image/"));
    EXPECT_FALSE(starts_with_ignoring_ascii_case("ima", "image/"));
    EXPECT_TRUE(ends_with_ignoring_ascii_case("word/header1.XmL", ".xml"));
    EXPECT_FALSE(ends_with_ignoring_ascii_case("xml", ".xml"));
    EXPECT_FALSE(ends_with_ignoring_ascii_case("word/header1.xmlx", ".xml"));
}

TEST(AsciiCase, HexByteNeedsTwoDigits) {
    EXPECT_EQ(ascii_hex_byte('f', 'F'), 255);
    EXPECT_EQ(ascii_hex_byte('0', '9'), 9);
    EXPECT_EQ(ascii_hex_byte('A', '0'), 160);
    EXPECT_EQ(ascii_hex_byte('g', '0'), -1);
    EXPECT_EQ(ascii_hex_byte('0', '+'), -1);
}

TEST(AsciiCase, HexNumberReadsTheWholeText) {
    struct Case {
        std::string_view text;
        std::uint32_t max;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"04A0", 0xFFFFFFFFu, 0x04A0},
        {"+fF", 0xFFFFFFFFu, 0xFF},
        {"FFFFFFFF", 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"100000000", 0xFFFFFFFFu, std::nullopt},   // one past 32 bits
        {"0000000000001", 0xFFFFFFFFu, 1},          // leading zeros never overflow
        {"FF", 255, 0xFF},
        {"100", 255, std::nullopt},
        {"", 0xFFFFFFFFu, std::nullopt},
        {"+", 0xFFFFFFFFu, std::nullopt},
        {"++1", 0xFFFFFFFFu, std::nullopt},
        {"-1", 0xFFFFFFFFu, std::nullopt},
        {"0x1", 0xFFFFFFFFu, std::nullopt},
        {" 1", 0xFFFFFFFFu, std::nullopt},
        {"1g", 0xFFFFFFFFu, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_hex_number(c.text, c.max), c.value) << c.text;
}

}  // namespace
}  // namespace platform
