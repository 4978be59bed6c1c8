/*
 * Copies the first n scalars of the text, as first_scalars finds them, into an owned string.
 */
#include "platform/unicode/scalar_prefix.hpp"

#include "platform/core/utf8.hpp"

namespace platform::unicode {

std::string truncate_chars(std::string_view text, std::size_t n) {
    return std::string(platform::first_scalars(text, n));
}

}  // namespace platform::unicode
