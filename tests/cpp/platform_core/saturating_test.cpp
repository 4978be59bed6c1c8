/*
 * Checks the saturating helpers: sums and products clamp at the largest value of their type,
 * narrowing clamps to the target's maximum, and float conversion truncates toward zero, maps NaN
 * to zero and clamps anything outside the range, infinities included. Each assertion puts an input
 * just inside or just past a boundary.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/core/saturating.hpp"

namespace {

constexpr std::uint64_t MAX64 = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t MAX32 = std::numeric_limits<std::uint32_t>::max();

TEST(Saturating, SumsAndProductsStopAtTheLargestValueOfTheirWidth) {
    EXPECT_EQ(platform::saturating_add(2, 3), 5u);
    EXPECT_EQ(platform::saturating_add(MAX64 - 1, 1), MAX64);
    EXPECT_EQ(platform::saturating_add(MAX64 - 1, 2), MAX64);
    EXPECT_EQ(platform::saturating_add(MAX64, MAX64), MAX64);
    // At 32 bits the sum stops at 2^32 - 1 rather than carrying into 64.
    EXPECT_EQ(platform::saturating_add<std::uint32_t>(MAX32 - 1, 1), MAX32);
    EXPECT_EQ(platform::saturating_add<std::uint32_t>(MAX32, 5), MAX32);
    EXPECT_EQ(platform::saturating_add<std::uint32_t>(7, 5), 12u);

    EXPECT_EQ(platform::saturating_mul(0, MAX64), 0u);
    // 2^32 times 2^31 is 2^63, which still fits, so the product comes back exact.
    EXPECT_EQ(platform::saturating_mul(1ull << 32, 1ull << 31), 1ull << 63);
    // 2^32 times 2^32 is 2^64, one past the range, so it clamps.
    EXPECT_EQ(platform::saturating_mul(1ull << 32, 1ull << 32), MAX64);
    // At 32 bits, 2^16 times 2^16 is 2^32 and clamps to 2^32 - 1.
    EXPECT_EQ(platform::saturating_mul<std::uint32_t>(1u << 16, 1u << 16), MAX32);
}

TEST(Saturating, NarrowingClampsInsteadOfDroppingHighBits) {
    EXPECT_EQ(platform::saturate_cast<std::uint32_t>(std::uint64_t{MAX32}), MAX32);
    EXPECT_EQ(platform::saturate_cast<std::uint32_t>(std::uint64_t{MAX32} + 1), MAX32);
    EXPECT_EQ(platform::saturate_cast<std::uint32_t>(std::uint64_t{1} << 40), MAX32);
    EXPECT_EQ(platform::saturate_cast<std::uint16_t>(std::uint32_t{65536}), 65535u);
    EXPECT_EQ(platform::saturate_cast<std::uint32_t>(std::uint64_t{42}), 42u);
}

TEST(Saturating, FloatsTruncateAndHoldToTheRange) {
    constexpr double NAN64 = std::numeric_limits<double>::quiet_NaN();
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr std::int64_t MIN_I64 = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t MAX_I64 = std::numeric_limits<std::int64_t>::max();
    // -2.9 truncates toward zero to -2, not down to -3.
    EXPECT_EQ(platform::saturate_from_float<std::int64_t>(-2.9), -2);
    EXPECT_EQ(platform::saturate_from_float<std::int64_t>(NAN64), 0);
    // 2^63 is the first value past the range; the largest double below it fits.
    EXPECT_EQ(platform::saturate_from_float<std::int64_t>(9223372036854775808.0), MAX_I64);
    // This is 2^63 - 1024; doubles near 2^63 are 1024 apart, so the value is exact and passes
    // through unchanged.
    EXPECT_EQ(platform::saturate_from_float<std::int64_t>(9223372036854774784.0),
              9223372036854774784);
    EXPECT_EQ(platform::saturate_from_float<std::int64_t>(-9223372036854775808.0), MIN_I64);
    EXPECT_EQ(platform::saturate_from_float<std::int64_t>(-INF), MIN_I64);

    EXPECT_EQ(platform::saturate_from_float<std::uint64_t>(-0.5), 0u);
    EXPECT_EQ(platform::saturate_from_float<std::uint64_t>(1e30), MAX64);
    EXPECT_EQ(platform::saturate_from_float<std::uint32_t>(4294967295.0), MAX32);
    // Just under the 32-bit maximum, the fraction is dropped rather than rounded up.
    EXPECT_EQ(platform::saturate_from_float<std::uint32_t>(4294967294.9), 4294967294u);

    EXPECT_EQ(platform::saturate_from_float<std::int32_t>(2147483648.0f),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(platform::saturate_from_float<std::int32_t>(-3e9f),
              std::numeric_limits<std::int32_t>::min());
    // 2^31 - 128 is the largest float below 2^31, as floats there are 128 apart, so it converts
    // exactly.
    EXPECT_EQ(platform::saturate_from_float<std::int32_t>(2147483520.0f), 2147483520);
}

}  // namespace
