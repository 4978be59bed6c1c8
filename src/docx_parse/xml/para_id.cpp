#include "docx_parse/xml/para_id.hpp"

#include "platform/core/ascii_case.hpp"

namespace docx_parse {

std::optional<std::uint32_t> parse_eight_hex_digits(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = platform::ascii_hex_value(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::optional<std::uint32_t> parse_hex_para_id(std::string_view text) {
    auto value = parse_eight_hex_digits(text);
    if (!value || *value >= 0x80000000u) return std::nullopt;
    return value;
}

}  // namespace docx_parse
