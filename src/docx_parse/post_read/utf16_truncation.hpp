#pragma once
// Identifiers that other programs store in UTF-16 fields are capped in
// UTF-16 code units, never by cutting a character in two.

#include <cstddef>
#include <string>
#include <string_view>

namespace docx_parse {

// The longest prefix of whole characters whose UTF-16 length is at most
// `limit`; a character above U+FFFF counts two.
std::string truncate_to_utf16_units(std::string_view text, std::size_t limit);

}  // namespace docx_parse
