#pragma once
// Value readers over XML names and text: name splitting, white space and
// leading numbers.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/xml/element.hpp"

namespace platform::xml {

// The part after the first ':', or the whole name.
std::string_view local_name(std::string_view qualified_name);
// The part before the first ':', or none.
std::optional<std::string_view> prefix_of(std::string_view qualified_name);

// Whether the text is empty or holds only Unicode White_Space characters.
bool is_white_space_only(std::string_view text);

// The byte length of the Unicode White_Space character that starts the UTF-8
// text, or 0 when it starts with anything else.
std::size_t white_space_length(std::string_view text);

// Leading white space, one optional sign, the longest run of ASCII digits;
// the rest is ignored. None without a digit or when not finite.
std::optional<double> parse_leading_number(std::string_view text);

}  // namespace platform::xml
