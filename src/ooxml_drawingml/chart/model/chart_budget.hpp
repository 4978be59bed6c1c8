#pragma once
// The two budgets that bound the work of one chart, read or drawn: series
// still to take, and values still to take. Reading spends values on cache
// points, fillers, point overrides, point labels and default point colours;
// drawing spends them on the point records it indexes. They only go down,
// never below zero, in the order the values are taken; what does not fit is
// left out, never refused.

#include <algorithm>
#include <cstdint>

#include "platform/core/budget.hpp"

namespace ooxml_drawingml::chart {

inline constexpr std::uint64_t CHART_SERIES_BUDGET = 1024;
inline constexpr std::uint64_t CHART_VALUE_BUDGET = 200000;
// One cache, one series' overrides or one label list reads at most this many.
inline constexpr std::uint64_t MAX_VALUES_PER_LIST = 100000;

struct ChartBudget {
    std::uint64_t series = CHART_SERIES_BUDGET;
    std::uint64_t values = CHART_VALUE_BUDGET;

    // How many of `n` values or series are still allowed, now taken.
    std::uint64_t take_values(std::uint64_t n) { return platform::take_within(values, n); }
    std::uint64_t take_series(std::uint64_t n) { return platform::take_within(series, n); }
    // How many elements a list may read now.
    std::uint64_t list_allowance() const { return std::min(values, MAX_VALUES_PER_LIST); }
};

}  // namespace ooxml_drawingml::chart
