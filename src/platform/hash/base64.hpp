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

enum class Base64ErrorKind {
    InvalidLength,      // not a multiple of four characters
    InvalidSymbol,      // outside the alphabet, or '=' before the last group
    InvalidLastSymbol,  // bits past the last byte set in the last symbol
    InvalidPadding,     // '=' inside the last group with a symbol after it
};

// What is wrong and where: the symbol's byte and offset, or for a length
// the input's length in `offset`.
struct Base64Error {
    Base64ErrorKind kind;
    std::size_t offset = 0;
    std::uint8_t symbol = 0;
    bool operator==(const Base64Error&) const = default;
};

// "Invalid input length: 3", "Invalid symbol 45, offset 2.",
// "Invalid last symbol 104, offset 1.", "Invalid padding".
std::string message(const Base64Error& error);

std::string base64_encode(std::span<const std::uint8_t> bytes);
std::string base64_encode(std::string_view bytes);

std::expected<std::vector<std::uint8_t>, Base64Error> base64_decode(std::string_view text);

}  // namespace platform::hash
