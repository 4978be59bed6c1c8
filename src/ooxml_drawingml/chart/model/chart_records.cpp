/*
 * Compares chart series field by field, except that the three lists of doubles go through helpers
 * that count a missing data value (NaN) as equal to another missing one, so two readings of the
 * same part compare equal.
 */
#include "ooxml_drawingml/chart/model/chart_records.hpp"

#include <cmath>

namespace ooxml_drawingml::chart {

namespace {

// Lists of different lengths differ. Because NaN != NaN under ==, the isnan pair check is needed:
// {1, NaN} equals {1, NaN}, but {1, NaN} differs from {1, 2}.
bool same_values(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && !(std::isnan(a[i]) && std::isnan(b[i]))) return false;
    }
    return true;
}

bool same_optional_values(const std::optional<std::vector<double>>& a,
                          const std::optional<std::vector<double>>& b) {
    // Two absent lists are equal and one absent list never equals a present one, even an empty
    // one: nullopt differs from an empty vector.
    if (!a || !b) return !a && !b;
    return same_values(*a, *b);
}

}  // namespace

bool ChartSeries::operator==(const ChartSeries& other) const {
    return name == other.name && categories == other.categories &&
           same_values(values, other.values) && color == other.color && index == other.index &&
           order == other.order && categoryFormula == other.categoryFormula &&
           valueFormula == other.valueFormula && valueFormat == other.valueFormat &&
           axisIds == other.axisIds && points == other.points && grouping == other.grouping &&
           marker == other.marker && smooth == other.smooth &&
           same_optional_values(xValues, other.xValues) &&
           same_optional_values(bubbleSizes, other.bubbleSizes) && dataLabels == other.dataLabels &&
           line == other.line;
}

}  // namespace ooxml_drawingml::chart
