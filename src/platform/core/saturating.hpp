#pragma once
// Counts, charges and offsets that must not wrap: sums and products of
// unsigned values that stop at the largest value instead, and narrowing that
// clamps, also from a float. The width is 64 bits unless the caller names
// another: `saturating_add<std::uint32_t>(offset, length)` for a story offset.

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

// A float as an integer: truncated toward zero, a NaN as 0, and a value
// beyond the range as the nearest end of it, so no conversion is undefined.
template <std::integral To, std::floating_point From>
constexpr To saturate_from_float(From value) {
    // 2^digits, the first value past the range, is exact in every float type.
    constexpr From upper =
        static_cast<From>(std::uint64_t{1} << (std::numeric_limits<To>::digits - 1)) * 2;
    constexpr From lower = std::is_signed_v<To> ? -upper : From{0};
    if (value != value) return 0;
    if (value >= upper) return std::numeric_limits<To>::max();
    if (value <= lower) return std::numeric_limits<To>::min();
    return static_cast<To>(value);
}

}  // namespace platform
