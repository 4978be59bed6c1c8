#pragma once
// Strict Base64: the standard alphabet with '=' padding, and only the one
// canonical text per byte string is accepted back (no blanks, no missing or
// extra padding, no stray bits in the last symbol).

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::hash {

enum class Base64Error {
    InvalidLength,     // not a multiple of four characters
    InvalidCharacter,  // outside the alphabet, or '=' anywhere but the end
    NonCanonical,      // padding bits set in the last symbol
};

// "invalid base64 length", "invalid base64 character", "non-canonical base64 padding".
std::string_view message(Base64Error error);

std::string base64_encode(std::span<const std::uint8_t> bytes);
std::string base64_encode(std::string_view bytes);

std::expected<std::vector<std::uint8_t>, Base64Error> base64_decode(std::string_view text);

}  // namespace platform::hash
