/*
 * Checks the early-return macros on std::expected: TDX_TRY yields the value or returns the error
 * from the enclosing function, and TDX_TRY_MAP does the same after passing the error through a
 * converter.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/expected.hpp"

namespace {

std::expected<int, std::string> half(int value) {
    if (value % 2 != 0) return std::unexpected("odd: " + std::to_string(value));
    return value / 2;
}

std::expected<int, std::string> quarter(int value) {
    int h = TDX_TRY(half(value));
    return TDX_TRY(half(h));
}

TEST(Expected, TryPropagatesTheFirstFailure) {
    EXPECT_EQ(quarter(8).value(), 2);
    // half(6) gives 3, then half(3) fails, so the second step's error is the one returned.
    EXPECT_EQ(quarter(6).error(), "odd: 3");
    EXPECT_EQ(quarter(5).error(), "odd: 5");
}

std::size_t error_length(const std::string& error) { return error.size(); }

std::expected<int, std::size_t> quarter_or_error_length(int value) {
    return TDX_TRY_MAP(quarter(value), error_length);
}

TEST(Expected, TryMapConvertsOnlyTheError) {
    EXPECT_EQ(quarter_or_error_length(8).value(), 2);
    EXPECT_EQ(quarter_or_error_length(6).error(), 6u);  // "odd: 3"
}

}  // namespace
