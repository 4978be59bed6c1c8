/*
 * Checks hex para ID parsing against a table. Each row gives the expected result of both the plain
 * eight-digit parse and the stricter para ID parse.
 */
#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "docx_parse/xml/para_id.hpp"

namespace docx_parse {
namespace {

TEST(ParaId, EightHexDigitsBelowTheSignBit) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> digits;
        std::optional<std::uint32_t> para_id;
    };
    // Exactly eight hex digits of either case, with no sign. A value with the top bit set, like
    // 80000000, passes the digit parse but is refused as a para ID.
    const Case cases[] = {
        {"7FFFFFFF", 0x7FFFFFFFu, 0x7FFFFFFFu},    {"00000000", 0u, 0u},
        {"0a0B0c0D", 0x0a0b0c0du, 0x0a0b0c0du},    {"80000000", 0x80000000u, std::nullopt},
        {"f0000000", 0xf0000000u, std::nullopt},   {"1234567", std::nullopt, std::nullopt},
        {"123456789", std::nullopt, std::nullopt}, {"1234567g", std::nullopt, std::nullopt},
        {"+1234567", std::nullopt, std::nullopt},  {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_eight_hex_digits(c.text), c.digits) << c.text;
        EXPECT_EQ(parse_hex_para_id(c.text), c.para_id) << c.text;
    }
}

}  // namespace
}  // namespace docx_parse
