#pragma once
// The texts a data label is built from: a category's label, and the value,
// percentage, series name or category name that a label field names.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ooxml_drawingml/chart/scale/value_scale.hpp"

namespace ooxml_drawingml::chart {

// The label of every category of a plot: the category text of the first
// series, in order, that has one at that index, else the 1-based index.
// Lists are prefixes, so the series that answers an index is found by a
// binary search over the series that lengthen the longest list so far.
class CategoryLabels {
  public:
    explicit CategoryLabels(std::span<const SeriesPointIndex> series);
    std::string label(std::uint64_t index) const;

  private:
    // (list length, the series that first reaches it), lengths ascending.
    std::vector<std::pair<std::uint64_t, const SeriesPointIndex*>> longest_;
};

// The text of a label field: "VALUE", "PERCENTAGE" (of `total`),
// "SERIESNAME" or "CATEGORYNAME"; any other name gives an empty text.
std::string label_field_text(std::string_view field, const SeriesPointIndex& series,
                             const CategoryLabels& categories, std::uint64_t index, double total,
                             const std::optional<std::string>& number_format);

}  // namespace ooxml_drawingml::chart
