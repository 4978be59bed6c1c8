#pragma once
// Counts, charges and offsets that must not wrap: sums and products of
// unsigned values that stop at the largest value instead, and narrowing that
// clamps. The width is 64 bits unless the caller names another:
// `saturating_add<std::uint32_t>(offset, length)` for a story offset.

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace platform {

template <std::unsigned_integral T = std::uint64_t>
constexpr T saturating_add(std::type_identity_t<T> a, std::type_identity_t<T> b) {
    T sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<T>::max() : sum;
}

template <std::unsigned_integral T = std::uint64_t>
constexpr T saturating_mul(std::type_identity_t<T> a, std::type_identity_t<T> b) {
    T product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<T>::max() : product;
}

// `value` in a narrower unsigned type, the largest one when it does not fit.
template <std::unsigned_integral To, std::unsigned_integral From>
constexpr To saturate_cast(From value) {
    return value > std::numeric_limits<To>::max() ? std::numeric_limits<To>::max()
                                                  : static_cast<To>(value);
}

}  // namespace platform
