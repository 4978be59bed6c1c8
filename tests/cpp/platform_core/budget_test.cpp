/*
 * Checks platform::Budget, which pairs a limit with a function that turns the limit into an error,
 * against a count the caller keeps. charge adds only when the new total stays within the limit and
 * is not wrapped, count always adds with saturation but reports going past, and fits asks the same
 * question without changing anything.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/budget.hpp"

namespace {

std::string past(std::uint64_t limit) {
    return "past " + std::to_string(limit);
}

constexpr platform::Budget<std::string> TEN{10, past};
constexpr std::uint64_t BUDGET_MAX64 = std::numeric_limits<std::uint64_t>::max();

TEST(Budget, ChargeTakesATotalUpToTheLimitAndLeavesTheCountOnARefusal) {
    std::uint64_t used = 0;
    ASSERT_TRUE(TEN.charge(used, 4));
    ASSERT_TRUE(TEN.charge(used, 6));  // exactly the limit
    EXPECT_EQ(used, 10u);
    // At 10, adding 1 gives 11, so the error built by past(10) comes back and the count stays put.
    EXPECT_EQ(TEN.charge(used, 1).error(), "past 10");
    EXPECT_EQ(used, 10u);
    // A charge that would wrap is refused rather than read as small.
    std::uint64_t near_max = 5;
    // 5 plus the 64-bit maximum wraps to 4, below the limit, so the refusal shows wrapping is
    // checked before the comparison.
    EXPECT_FALSE(TEN.charge(near_max, BUDGET_MAX64));
    EXPECT_EQ(near_max, 5u);
    // Even under the largest limit a total past 64 bits does not fit.
    constexpr platform::Budget<std::string> ALL{BUDGET_MAX64, past};
    std::uint64_t high = BUDGET_MAX64 - 1;
    EXPECT_TRUE(ALL.fits(high, 1));
    EXPECT_FALSE(ALL.charge(high, 2));
    EXPECT_EQ(high, BUDGET_MAX64 - 1);
}

TEST(Budget, CountStaysRaisedPastTheLimitAndSaturates) {
    std::uint64_t used = 9;
    ASSERT_TRUE(TEN.count(used, 1));
    // 10 + 3 = 13 is past the limit: the error comes back, but unlike charge the count keeps 13.
    EXPECT_EQ(TEN.count(used, 3).error(), "past 10");
    EXPECT_EQ(used, 13u);
    EXPECT_FALSE(TEN.count(used, BUDGET_MAX64));
    EXPECT_EQ(used, BUDGET_MAX64);
}

TEST(Budget, FitsSaysWhetherACountWouldPass) {
    EXPECT_TRUE(TEN.fits(10, 0));
    EXPECT_TRUE(TEN.fits(3, 7));
    EXPECT_FALSE(TEN.fits(3, 8));
    EXPECT_FALSE(TEN.fits(1, BUDGET_MAX64));
    EXPECT_EQ(TEN.limit(), 10u);
}

TEST(Budget, TakeWithinCutsToWhatIsLeftAndStopsAtZero) {
    std::uint64_t left = 10;
    // take_within hands out the smaller of the request and what is left, and subtracts it: 10
    // gives 4 and leaves 6, then 100 gets only those 6.
    EXPECT_EQ(platform::take_within(left, 4), 4u);
    EXPECT_EQ(platform::take_within(left, 100), 6u);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(platform::take_within(left, 1), 0u);
    EXPECT_EQ(left, 0u);
}

}  // namespace
