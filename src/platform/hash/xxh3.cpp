/*
 * Both overloads pass the bytes and seed straight to XXH3_64bits_withSeed, so equal bytes under
 * one seed hash alike either way.
 */
#include "platform/hash/xxh3.hpp"

#include <xxhash.h>

namespace platform::hash {

std::uint64_t xxh3_64(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
    return XXH3_64bits_withSeed(bytes.data(), bytes.size(), seed);
}

std::uint64_t xxh3_64(std::string_view bytes, std::uint64_t seed) {
    return XXH3_64bits_withSeed(bytes.data(), bytes.size(), seed);
}

}  // namespace platform::hash
