#include "docx_layout/display_build/fragment_memory.hpp"

#include <algorithm>
#include <cmath>

#include "docx_layout/display_build/cell_content.hpp"

namespace docx_layout {

namespace {

// Far more than a coordinate's rounding to thousandths or a snap to whole
// pixels moves a primitive between two drawings of the same content.
constexpr double REACH_MARGIN = 2;

}  // namespace

void VerticalReach::add(std::span<const Primitive> primitives) {
    for (const Primitive& primitive : primitives) {
        const auto [from, to] = primitive_vertical_extent(primitive);
        if (std::isnan(from) || std::isnan(to)) {
            // Not comparable: such an item may reach any band.
            top = -std::numeric_limits<double>::infinity();
            bottom = std::numeric_limits<double>::infinity();
            return;
        }
        top = std::min(top, from);
        bottom = std::max(bottom, to);
    }
}

void VerticalReach::add(const VerticalReach& other) {
    top = std::min(top, other.top);
    bottom = std::max(bottom, other.bottom);
}

ReachIndex::ReachIndex(const std::vector<VerticalReach>& reaches) {
    const std::size_t n = reaches.size();
    lowest_so_far_.resize(n);
    highest_from_.resize(n);
    double lowest = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        lowest = std::max(lowest, reaches[i].bottom);
        lowest_so_far_[i] = lowest;
    }
    double highest = std::numeric_limits<double>::infinity();
    for (std::size_t i = n; i-- > 0;) {
        highest = std::min(highest, reaches[i].top);
        highest_from_[i] = highest;
    }
}

std::pair<std::size_t, std::size_t> ReachIndex::meeting(double y, double band_top,
                                                        double band_bottom) const {
    const std::size_t n = lowest_so_far_.size();
    if (!std::isfinite(y) || std::isnan(band_top) || std::isnan(band_bottom)) return {0, n};
    // Items before `first` end above the band, all of them; items from
    // `last` on start below it.
    const auto first = std::partition_point(
        lowest_so_far_.begin(), lowest_so_far_.end(),
        [&](double bottom) { return bottom + y < band_top - REACH_MARGIN; });
    const auto last = std::partition_point(
        highest_from_.begin(), highest_from_.end(),
        [&](double top) { return top + y <= band_bottom + REACH_MARGIN; });
    const auto a = static_cast<std::size_t>(first - lowest_so_far_.begin());
    const auto b = static_cast<std::size_t>(last - highest_from_.begin());
    return {a, std::max(a, b)};
}

RememberedCell& FragmentMemory::cell(const TableCellIn& cell, bool& made) {
    const auto [at, inserted] = cells_.try_emplace(&cell);
    made = inserted;
    return at->second;
}

}  // namespace docx_layout
