#pragma once
// Paragraph IDs as the package writes them: eight hexadecimal digits. The
// readers, the save and paragraph identity must agree on which texts count
// as IDs, so they all ask here.

#include <cstdint>
#include <optional>
#include <string_view>

namespace docx_parse {

// Exactly eight hexadecimal digits of either case, read as their value.
std::optional<std::uint32_t> parse_eight_hex_digits(std::string_view text);

// A usable paragraph ID: eight hexadecimal digits whose value is below
// 0x80000000.
std::optional<std::uint32_t> parse_hex_para_id(std::string_view text);

}  // namespace docx_parse
