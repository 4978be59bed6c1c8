#include "docx_parse/xml/para_id.hpp"

namespace docx_parse {

std::optional<std::uint32_t> parse_eight_hex_digits(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        std::uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
        value = value << 4 | digit;
    }
    return value;
}

std::optional<std::uint32_t> parse_hex_para_id(std::string_view text) {
    auto value = parse_eight_hex_digits(text);
    if (!value || *value >= 0x80000000u) return std::nullopt;
    return value;
}

}  // namespace docx_parse
