/*
 * Builds the texts a data label is made of. CategoryLabels records once which series lengthen the
 * category list, so each lookup is a binary search. label_field_text turns one field name into
 * text, using the number format code when it applies and the default texts otherwise.
 */
#include "ooxml_drawingml/chart/scale/label_fields.hpp"

#include <algorithm>

#include "ooxml_drawingml/chart/scale/number_format.hpp"

namespace ooxml_drawingml::chart {

// The object keeps pointers into the span, so the series must outlive it. Only strictly longer
// lists are recorded, so an earlier series wins ties: lengths 3, 2, 5 keep (3, first) and (5,
// third).
CategoryLabels::CategoryLabels(std::span<const SeriesPointIndex> series) {
    for (const SeriesPointIndex& s : series) {
        const std::uint64_t length = s.categories().size();
        if (longest_.empty() || length > longest_.back().first) longest_.emplace_back(length, &s);
    }
}

std::string CategoryLabels::label(std::uint64_t index) const {
    // The first entry longer than the index holds that index: with (3, A) and (5, C), index 4
    // comes from C and index 5 gives "6".
    const auto it = std::ranges::upper_bound(longest_, index, {},
                                             [](const auto& entry) { return entry.first; });
    if (it == longest_.end()) return std::to_string(index + 1);
    return std::string(it->second->categories()[index]);
}

std::string label_field_text(std::string_view field, const SeriesPointIndex& series,
                             const CategoryLabels& categories, std::uint64_t index, double total,
                             const std::optional<std::string>& number_format) {
    if (field == "VALUE") {
        const double v = series.finite_value(index).value_or(0);
        if (number_format) {
            if (auto text = format_number_with_code(*number_format, v)) return *std::move(text);
        }
        return default_number_text(v);
    }
    if (field == "PERCENTAGE") {
        // For example, 25 of a total of 200 gives 0.125, shown by default as "12.5%"; a total of 0
        // or less gives 0.
        const double v = total > 0 ? series.finite_value(index).value_or(0) / total : 0;
        if (number_format) {
            if (auto text = format_number_with_code(*number_format, v)) return *std::move(text);
        }
        return default_percent_text(v);
    }
    if (field == "SERIESNAME") return series.series().name.value_or("");
    if (field == "CATEGORYNAME") return categories.label(index);
    return {};
}

}  // namespace ooxml_drawingml::chart
