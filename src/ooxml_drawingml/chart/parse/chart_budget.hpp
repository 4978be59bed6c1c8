#pragma once
// The two budgets that bound the work of one chart part: series still to
// read, and data values (cache points, fillers, point overrides, point
// labels, default point colours) still to read. They only go down, never
// below zero, in the order the values are read.

#include <algorithm>
#include <cstdint>

namespace ooxml_drawingml::chart {

inline constexpr std::uint64_t CHART_SERIES_BUDGET = 1024;
inline constexpr std::uint64_t CHART_VALUE_BUDGET = 200000;
// One cache, one series' overrides or one label list reads at most this many.
inline constexpr std::uint64_t MAX_VALUES_PER_LIST = 100000;

struct ChartBudget {
    std::uint64_t series = CHART_SERIES_BUDGET;
    std::uint64_t values = CHART_VALUE_BUDGET;

    void spend_values(std::uint64_t n) { values -= std::min(values, n); }
    void spend_series(std::uint64_t n) { series -= std::min(series, n); }
    // How many elements a list may read now.
    std::uint64_t list_allowance() const { return std::min(values, MAX_VALUES_PER_LIST); }
};

}  // namespace ooxml_drawingml::chart
