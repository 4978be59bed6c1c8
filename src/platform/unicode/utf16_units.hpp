#pragma once
// UTF-8 text checked, repaired, and measured and cut in UTF-16 code units,
// the unit in which edits, offsets and collaborative texts count.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::unicode {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// scalars above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Where well-formed UTF-8 ends: the bytes before `valid_up_to` are valid;
// `error_length` is the length of the malformed sequence found there (the
// longest start of a valid sequence, at least one byte), or absent when the
// input ends inside a sequence that could still have been valid.
struct Utf8Error {
    std::size_t valid_up_to = 0;
    std::optional<std::size_t> error_length;
};
std::optional<Utf8Error> first_utf8_error(std::string_view bytes);

// Valid UTF-8 is returned as is; every malformed sequence becomes U+FFFD.
std::string sanitize_utf8(std::string_view bytes);

// Code units of valid UTF-8 text: 2 per character above U+FFFF.
std::uint64_t utf16_length(std::string_view utf8);

struct Utf8Cut {
    std::size_t byte = 0;      // start of the character holding the unit
    bool inside_pair = false;  // the unit is the low half of a surrogate pair
};
// Where the given number of UTF-16 units ends in valid UTF-8 text.
Utf8Cut utf8_cut(std::string_view utf8, std::uint64_t units);

}  // namespace platform::unicode
