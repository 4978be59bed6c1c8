#pragma once
// The little Unicode the readers need on UTF-8 text: White_Space trimming,
// scalar decoding and cutting at a scalar count.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/utf8.hpp"

namespace docx_parse::properties {

// The Unicode White_Space property.
bool is_unicode_space(char32_t c);

using platform::next_scalar;

std::string_view trim_unicode_space(std::string_view text);

// The first n scalars of the text.
std::string truncate_chars(std::string_view text, std::size_t n);

}  // namespace docx_parse::properties
