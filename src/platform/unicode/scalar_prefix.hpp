#pragma once
// Text cut at a count of characters (Unicode scalar values), never inside
// one: names, labels and alternative texts kept to a bounded length.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::unicode {

// The first n characters of valid UTF-8 text, or all of it when shorter.
std::string truncate_chars(std::string_view text, std::size_t n);

}  // namespace platform::unicode
