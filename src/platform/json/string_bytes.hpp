#pragma once
// Eight bytes of a JSON string at a time: which of them cannot stand in the
// string as they are. The reader and the writer both skip plain runs with it.

#include <cstdint>

namespace platform::json {

inline constexpr std::uint64_t BYTE_HIGH_BITS = 0x8080808080808080ull;

// Nonzero when any of the eight bytes is a quote, a backslash or below
// 0x20; bytes of 0x80 and above are not counted (the reader tests those
// with BYTE_HIGH_BITS itself).
inline std::uint64_t special_string_bytes(std::uint64_t w) {
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    const std::uint64_t control = (w - ONES * 0x20) & ~w & BYTE_HIGH_BITS;
    const std::uint64_t q = w ^ (ONES * '"');
    const std::uint64_t quote = (q - ONES) & ~q & BYTE_HIGH_BITS;
    const std::uint64_t b = w ^ (ONES * '\\');
    const std::uint64_t backslash = (b - ONES) & ~b & BYTE_HIGH_BITS;
    return control | quote | backslash;
}

}  // namespace platform::json
