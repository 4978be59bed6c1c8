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
    EXPECT_EQ(quarter(6).error(), "odd: 3");
    EXPECT_EQ(quarter(5).error(), "odd: 5");
}

}  // namespace
