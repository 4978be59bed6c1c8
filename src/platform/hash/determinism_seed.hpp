#pragma once
// Saves read no clock and draw no randomness: the clock text comes from the
// caller and fresh IDs from a generator seeded by the package's own digest.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace platform::hash {

// The generator must never start at zero; a fold that gives zero starts here.
inline constexpr std::uint32_t SEED_ZERO_REPLACEMENT = 0x6D2B79F5;

// Callers wrap this message into their own encoding-error kind.
struct SeedError {
    std::string message;
};

// A 64-digit hex digest (either case) folded to 32 bits: the eight 8-digit
// groups XORed together, zero replaced by SEED_ZERO_REPLACEMENT.
std::expected<std::uint32_t, SeedError> fold_sha256_hex_seed(std::string_view seed_text);

// Tests the seed text first, then that the clock text is a 24-byte UTC
// millisecond stamp ('T' at index 10, 'Z' at index 23; nothing else looked at).
std::expected<void, SeedError> check_save_clock(std::string_view seed_text,
                                                std::string_view clock_text);

}  // namespace platform::hash
