#pragma once
// White space as Unicode defines it, for trimming names and values read from
// documents, fonts and display lists alike.

#include <string_view>

namespace platform::unicode {

// The Unicode White_Space property.
bool is_unicode_space(char32_t c);

// The text without leading and trailing White_Space scalars.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace platform::unicode
