#pragma once
// Keyed 64-bit hashing for hash tables fed with document content: the key is
// drawn per table, so colliding inputs cannot be prepared in advance.

#include <cstdint>
#include <span>
#include <string_view>

namespace platform::hash {

std::uint64_t xxh3_64(std::span<const std::uint8_t> bytes, std::uint64_t seed);
std::uint64_t xxh3_64(std::string_view bytes, std::uint64_t seed);

}  // namespace platform::hash
