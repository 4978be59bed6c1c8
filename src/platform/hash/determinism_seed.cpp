/*
 * Turns a SHA-256 hex digest into a nonzero 32-bit generator seed and gates saves on well-formed
 * seed and clock texts, returning each failure as a SeedError message.
 */
#include "platform/hash/determinism_seed.hpp"

#include "platform/core/ascii_case.hpp"

namespace platform::hash {

std::expected<std::uint32_t, SeedError> fold_sha256_hex_seed(std::string_view seed_text) {
    if (seed_text.size() != 64)
        return std::unexpected(
            SeedError{"canonical determinism seed must be a SHA-256 hex digest"});
    std::uint32_t folded = 0;
    for (std::size_t group = 0; group < 8; ++group) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 8; ++k) {
            const int v = platform::ascii_hex_value(seed_text[group * 8 + k]);
            if (v < 0)
                return std::unexpected(
                    SeedError{"canonical determinism seed must be a SHA-256 hex digest"});
            // Each group is read as a big-endian 32-bit word, four bits per digit.
            word = (word << 4) | static_cast<std::uint32_t>(v);
        }
        folded ^= word;
    }
    // Eight equal groups XOR to zero, so a digest made of one repeated digit, such as 64 zeros,
    // gets SEED_ZERO_REPLACEMENT.
    return folded == 0 ? SEED_ZERO_REPLACEMENT : folded;
}

std::expected<void, SeedError> check_save_clock(std::string_view seed_text,
                                                std::string_view clock_text) {
    if (auto seed = fold_sha256_hex_seed(seed_text); !seed) return std::unexpected(seed.error());
    if (clock_text.size() != 24 || clock_text[10] != 'T' || clock_text[23] != 'Z')
        return std::unexpected(
            SeedError{"serializer clock must be a UTC ISO-8601 millisecond timestamp"});
    return {};
}

}  // namespace platform::hash
