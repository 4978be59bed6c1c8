/*
 * Computes value-axis scales, ticks and plot coordinates from read-only series records.
 * SeriesPointIndex maps data indices to point records and supplies values; data_range reads those
 * values under each plot's grouping, and shared_value_range joins the ranges, applies the axis or
 * chart bounds, pads the free ends, picks a unit and rounds through settle_bounds. nice_value_axis
 * does the same for horizontal xy axes from x_extent, with a unit sized to the axis length in
 * pixels. Index construction draws counts from a ChartBudget, so series built earlier take from
 * the budget first.
 */
#include "ooxml_drawingml/chart/scale/value_scale.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ooxml_drawingml/chart/scale/chart_colors.hpp"

namespace ooxml_drawingml::chart {

namespace {

// The most values or categories one plot's range reads, and the most ticks a linear or logarithmic
// scale yields.
constexpr std::uint64_t MAX_RANGE_VALUES = 200000;
constexpr std::size_t MAX_TICKS = 64;

// NaN never replaces a bound.
void widen(double& min, double& max, double v) {
    if (v < min) min = v;
    if (v > max) max = v;
}

std::optional<double> usable(const std::optional<double>& v) {
    if (v && std::isfinite(*v)) return v;
    return std::nullopt;
}

// +0 for a zero result.
double rounded_bound(double value, double unit, bool up) {
    const double quotient = value / unit;
    // The 1e-9 tolerance keeps rounding error from pushing a bound out by a whole unit. For
    // example, 0.30000000000000004 / 0.1 gives 3.0000000000000004, which is ceiled to 3, not 4.
    const double steps = up ? std::ceil(quotient - 1e-9) : std::floor(quotient + 1e-9);
    const double product = steps * unit;
    // On overflow the bound stays as it was, unrounded.
    if (!std::isfinite(quotient) || !std::isfinite(product)) return value;
    return product == 0 ? 0.0 : product;
}

std::uint64_t category_count(const std::vector<SeriesPointIndex>& series) {
    std::uint64_t n = 0;
    // The longest series list sets the category count, capped at MAX_RANGE_VALUES.
    for (const SeriesPointIndex& s : series) n = std::max(n, s.list_length());
    return std::min(n, MAX_RANGE_VALUES);
}

double automatic_unit(double range) {
    if (!std::isfinite(range) || range <= 0) return 1;
    // u is a tenth of the power of ten nearest the range. A range of 80 gives u = 10, ratio 8,
    // unit 10. A range of 150 gives ratio 15 and unit 20. A range of 300 gives u = 10, ratio 30
    // and unit 50.
    const double k = std::round(std::log10(range));
    const double u = std::pow(10.0, k - 1);
    if (range / u >= 20) return 5 * u;
    if (range / u >= 10) return 2 * u;
    return u;
}

// The bounds the axis leaves free rounded out to whole units (on a linear
// scale), then the scale's bounds and direction set.
ValueScale settle_bounds(ValueScale scale, double min, double max,
                         const std::optional<double>& given_min,
                         const std::optional<double>& given_max, const ChartAxis* axis) {
    // Bounds the axis gives, and both bounds of a logarithmic scale, are kept exactly.
    if (!scale.logarithmic) {
        if (!given_min) min = rounded_bound(min, scale.majorUnit, false);
        if (!given_max) max = rounded_bound(max, scale.majorUnit, true);
    }
    scale.min = min;
    scale.max = max;
    scale.reversed = axis && axis->reversed;
    return scale;
}

// The range of one plot's data under its grouping, 0 always inside: stacked
// totals (positive and negative parts apart), fractions of the category
// total, or the plain values; at most MAX_RANGE_VALUES categories or values.
std::pair<double, double> data_range(const PlotView& plot) {
    static const std::vector<SeriesPointIndex> NONE;
    // Both bounds start at 0, so widen keeps 0 inside every range.
    double min = 0, max = 0;
    const std::vector<SeriesPointIndex>& series = plot.series ? *plot.series : NONE;
    const Grouping grouping = plot_grouping(plot);
    // Each clustered series reads as many indices as the longer of its point records and its
    // values list. The budget is shared by all series of the plot, so the plot reads at most
    // MAX_RANGE_VALUES indices in total.
    if (grouping == Grouping::Clustered) {
        std::uint64_t budget = MAX_RANGE_VALUES;
        for (const SeriesPointIndex& s : series) {
            const ChartSeries& r = s.series();
            const std::uint64_t points = r.points ? r.points->size() : 0;
            const std::uint64_t n =
                std::min<std::uint64_t>(budget, std::max<std::uint64_t>(points, s.values().size()));
            for (std::uint64_t i = 0; i < n; ++i) widen(min, max, s.value_at(i));
            budget -= n;
        }
        return {min, max};
    }
    const std::uint64_t n = category_count(series);
    for (std::uint64_t i = 0; i < n; ++i) {
        double pos = 0, neg = 0, abs = 0;
        for (const SeriesPointIndex& s : series) {
            const double v = s.value_at(i);
            (v >= 0 ? pos : neg) += v;
            abs += std::abs(v);
        }
        if (grouping == Grouping::Stacked) {
            widen(min, max, neg);
            widen(min, max, pos);
        } else if (abs != 0) {
            const double r = neg / abs;
            widen(min, max, r);
            widen(min, max, r + 1);
        }
    }
    // A percent scale reaches 100 % even when every total is 0.
    if (grouping == Grouping::PercentStacked && !(max > 0)) max = 1;
    return {min, max};
}

// Widens [min, max] by the finite x values of one plot's points that hold
// a value; true when there was one.
bool widen_by_x_values(const PlotView& plot, double& min, double& max) {
    static const std::vector<SeriesPointIndex> NONE;
    const std::vector<SeriesPointIndex>& series = plot.series ? *plot.series : NONE;
    bool kept = false;
    std::uint64_t budget = MAX_RANGE_VALUES;
    for (const SeriesPointIndex& s : series) {
        const std::span<const double> xs = s.x_values();
        const std::uint64_t n = std::min<std::uint64_t>(budget, xs.size());
        for (std::uint64_t i = 0; i < n; ++i) {
            const double x = xs[i];
            // An x value counts only when the value at the same index is present and finite.
            if (!std::isfinite(x) || !s.finite_value(i)) continue;
            widen(min, max, x);
            kept = true;
        }
        budget -= n;
    }
    return kept;
}

}  // namespace

Grouping grouping_of(const std::optional<ChartGroupingName>& grouping) {
    if (grouping == ChartGrouping::Stacked) return Grouping::Stacked;
    if (grouping == ChartGrouping::PercentStacked) return Grouping::PercentStacked;
    return Grouping::Clustered;
}

std::optional<std::uint64_t> data_index_of(const std::optional<double>& index) {
    // 2^64: every double below it converts to an unsigned 64-bit index.
    if (!index || !(*index >= 0) || !(*index < 18446744073709551616.0)) return std::nullopt;
    return static_cast<std::uint64_t>(*index);
}

Grouping plot_grouping(const PlotView& plot) {
    // The group's grouping wins even when its first series states another.
    if (plot.group && plot.group->grouping) return grouping_of(plot.group->grouping);
    if (plot.series && !plot.series->empty())
        return grouping_of(plot.series->front().series().grouping);
    return Grouping::Clustered;
}

SeriesPointIndex::SeriesPointIndex(const ChartSeries& series, ChartBudget& budget)
    : series_(&series) {
    // Only as many point records as the budget grants are indexed; later records are never found.
    const std::size_t n =
        static_cast<std::size_t>(budget.take_values(series.points ? series.points->size() : 0));
    for (std::size_t p = 0; p < n; ++p) {
        const ChartPoint& point = (*series.points)[p];
        // A record with a usable index is paired with its position. The first record with no index
        // is kept as the fallback. A record whose index is present but unusable (negative, NaN,
        // too large) is dropped.
        if (const auto index = data_index_of(point.index)) {
            pairs_.emplace_back(*index, p);
        } else if (!point.index && !first_unindexed_) {
            first_unindexed_ = p;
        }
    }
    // Sorting orders pairs by index, then by position, so unique keeps the earliest record for
    // each index. For example, two records at index 2, in positions 0 and 1, keep position 0.
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 pairs_.end());
}

std::optional<std::size_t> SeriesPointIndex::point_for(std::uint64_t i) const {
    // Without indexed records, every index maps to the first unindexed record, if any.
    if (pairs_.empty()) return first_unindexed_;
    const auto it =
        std::lower_bound(pairs_.begin(), pairs_.end(), i,
                         [](const auto& pair, std::uint64_t key) { return pair.first < key; });
    if (it != pairs_.end() && it->first == i) {
        // On a match, the earlier of the matched record and the first unindexed record applies.
        // With points [{no index}, {index 3}], index 3 gives position 0.
        if (first_unindexed_ && *first_unindexed_ < it->second) return first_unindexed_;
        return it->second;
    }
    return first_unindexed_;
}

const ChartPoint* SeriesPointIndex::point_at(std::uint64_t i) const {
    const auto p = point_for(i);
    return p ? &(*series_->points)[*p] : nullptr;
}

double SeriesPointIndex::value_at(std::uint64_t i) const {
    return finite_value(i).value_or(0);
}

std::optional<double> SeriesPointIndex::finite_value(std::uint64_t i) const {
    // A point record with a value decides alone: a non-finite value gives nothing rather than the
    // list's value. A record without a value falls back to the list.
    if (const ChartPoint* point = point_at(i); point && point->value) {
        if (std::isfinite(*point->value)) return point->value;
        return std::nullopt;
    }
    const std::span<const double> list = values();
    if (i >= list.size() || !std::isfinite(list[i])) return std::nullopt;
    return list[i];
}

std::span<const double> SeriesPointIndex::x_values() const {
    if (!series_->xValues) return {};
    return cut(*series_->xValues);
}

std::span<const double> SeriesPointIndex::bubble_sizes() const {
    if (!series_->bubbleSizes) return {};
    return cut(*series_->bubbleSizes);
}

std::uint64_t SeriesPointIndex::list_length() const {
    return std::max<std::uint64_t>(
        {values().size(), categories().size(), x_values().size(), bubble_sizes().size()});
}

std::vector<SeriesPointIndex> index_series_list(std::span<const ChartSeries> series,
                                                ChartBudget& budget) {
    // The number of series indexed is what the budget grants; series past it are not indexed.
    const std::size_t n = static_cast<std::size_t>(budget.take_series(series.size()));
    std::vector<SeriesPointIndex> indexes;
    indexes.reserve(n);
    for (std::size_t s = 0; s < n; ++s) indexes.emplace_back(series[s], budget);
    return indexes;
}

ValueScale grouped_value_range(const PlotView& plot) {
    const PlotView* const plots[] = {&plot};
    return shared_value_range(plot, plots);
}

double next_automatic_unit(double unit) {
    if (!std::isfinite(unit) || unit <= 0) return 1;
    // The 1e-9 keeps exact powers of ten from flooring one power low. Units 1, 2, 5 and 20 step to
    // 2, 5, 10 and 50.
    const double power = std::pow(10.0, std::floor(std::log10(unit) + 1e-9));
    const double mantissa = unit / power;
    if (mantissa < 1.5) return 2 * power;
    if (mantissa < 3.5) return 5 * power;
    return 10 * power;
}

ValueScale shared_value_range(const PlotView& lead, std::span<const PlotView* const> plots,
                              double least_unit) {
    ValueScale scale;
    // Only the lead plot's grouping decides percent, whatever the other plots' groupings.
    scale.percent = plot_grouping(lead) == Grouping::PercentStacked;
    double min = 0, max = 0;
    for (const PlotView* plot : plots) {
        const auto [low, high] = data_range(*plot);
        widen(min, max, low);
        widen(min, max, high);
    }
    // Shares of a category total end at 100 % (and -100 %): no room past them.
    const bool shares = scale.percent && min >= -1 && max <= 1;
    const ChartAxis* axis = lead.value_axis;
    // With a value axis, only its bounds apply; the chart bounds are used only when the plot has
    // none, even if the axis leaves a bound unset.
    const auto given_min = usable(axis ? axis->min : lead.chart_min);
    const auto given_max = usable(axis ? axis->max : lead.chart_max);
    if (given_min) min = *given_min;
    if (given_max) max = *given_max;
    // A given bound that crosses the data gives a span of one. For example, a given min of 5 over
    // data reaching 3 gives 5 to 6.
    if (max <= min) max = min + 1;
    if (!(min < max) || !std::isfinite(max - min)) {
        min = 0;
        max = 1;
    }
    const auto base = axis ? usable(axis->logarithmicBase) : std::nullopt;
    // The scale is logarithmic only with a finite base above 1 and a positive minimum; otherwise
    // it is linear.
    scale.logarithmic = base && *base > 1 && min > 0;
    if (scale.logarithmic) scale.logBase = *base;
    const bool cap_max = shares && !given_max && max <= 1;
    const bool cap_min = shares && !given_min && min >= -1;
    if (!scale.logarithmic) {
        // A free end is padded by 5 % of the span only when it lies past 0, so an end at 0 stays
        // at 0. For example, percent data reaching 0.97 pads to 1.0185 and is capped to 1; the
        // automatic unit 0.2 then keeps it at 1.
        const double pad = (max - min) * 0.05;
        if (!given_max && max > 0) max = cap_max ? std::min(max + pad, 1.0) : max + pad;
        if (!given_min && min < 0) min = cap_min ? std::max(min - pad, -1.0) : min - pad;
    }
    const auto unit = axis ? usable(axis->majorUnit) : std::nullopt;
    // A stated positive unit is used as is. Otherwise the automatic unit is raised to least_unit
    // when that is larger.
    scale.majorUnit = unit && *unit > 0 ? *unit : std::max(automatic_unit(max - min), least_unit);
    scale = settle_bounds(scale, min, max, given_min, given_max, axis);
    // A unit that does not divide 100 % rounds no free end past it either.
    if (cap_max) scale.max = std::min(scale.max, 1.0);
    if (cap_min) scale.min = std::max(scale.min, -1.0);
    return scale;
}

XExtent x_extent(std::span<const PlotView* const> plots) {
    // Starting at infinities lets the first kept x value set both ends. Unlike value ranges, 0 is
    // not forced inside.
    XExtent extent{std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()};
    bool kept = false;
    for (const PlotView* plot : plots)
        kept = widen_by_x_values(*plot, extent.min, extent.max) || kept;
    return kept ? extent : XExtent{};
}

ValueScale nice_value_axis(const PlotView& plot, double axis_length_px) {
    const PlotView* const plots[] = {&plot};
    return nice_value_axis(plot.horizontal_axis, x_extent(plots), axis_length_px);
}

ValueScale nice_value_axis(const ChartAxis* axis, XExtent extent, double axis_length_px) {
    double min = extent.min;
    double max = extent.max;
    const auto given_min = axis ? usable(axis->min) : std::nullopt;
    const auto given_max = axis ? usable(axis->max) : std::nullopt;
    if (given_min) min = *given_min;
    if (given_max) max = *given_max;
    bool valid = true;
    // An empty or reversed span becomes a span of one starting at or below 0, and no logarithmic
    // scale is used. For example, all x values at 5 give 0 to 1, and all at -3 give -3 to -2.
    if (!(min < max) || !std::isfinite(max - min)) {
        valid = false;
        min = std::min(min, 0.0);
        max = min + 1;
    }
    ValueScale scale;
    const auto base = axis ? usable(axis->logarithmicBase) : std::nullopt;
    scale.logarithmic = base && *base > 1 && valid && min > 0;
    if (scale.logarithmic) scale.logBase = *base;
    const auto unit = axis ? usable(axis->majorUnit) : std::nullopt;
    if (unit && *unit > 0) {
        scale.majorUnit = *unit;
    } else {
        // The target is one interval per 20 px, clamped to 2 to 12 intervals, or 4 for a
        // non-finite length. For example, 200 px gives 10 intervals, so a span of 37 gives a raw
        // 3.7 and a unit of 5.
        double intervals = axis_length_px / 20;
        intervals = std::isfinite(intervals) ? std::clamp(intervals, 2.0, 12.0) : 4;
        const double raw = (max - min) / intervals;
        if (!std::isfinite(raw) || raw <= 0) {
            scale.majorUnit = 1;
        } else {
            const double p = std::pow(10.0, std::floor(std::log10(raw)));
            // The factor keeps an exact 1, 2 or 5 multiple from stepping up, so a raw 2 stays 2.
            const double f = raw / p * 0.999999999;
            const double u = p * (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10);
            scale.majorUnit = std::isinf(u) || u == 0 ? 1 : u;
        }
    }
    return settle_bounds(scale, min, max, given_min, given_max, axis);
}

std::vector<double> axis_tick_values(const ValueScale& scale, std::optional<double> major_unit) {
    std::vector<double> ticks;
    if (scale.logarithmic) {
        const double ln_base = std::log(scale.logBase);
        // Ticks fall on the whole powers of the base inside the bounds. Fewer than two of them, or
        // too many, fall back to linear ticks.
        const double lo = std::ceil(std::log(scale.min) / ln_base);
        const double hi = std::floor(std::log(scale.max) / ln_base);
        if (hi >= lo && hi - lo < MAX_TICKS) {
            for (double e = lo; e <= hi; ++e) {
                const double v = std::pow(scale.logBase, e);
                if (std::isfinite(v)) ticks.push_back(v);
            }
            if (ticks.size() >= 2) return ticks;
            ticks.clear();
        }
    }
    // A finite positive major_unit passed in overrides the scale's own.
    const double step =
        major_unit && std::isfinite(*major_unit) && *major_unit > 0 ? *major_unit : scale.majorUnit;
    if (std::isfinite(step) && step > 0) {
        // Linear ticks need between 1 and MAX_TICKS - 1 whole steps. They run from min up to max,
        // allowing a tiny overshoot; for example, 0 to 10 with step 2.5 gives 0, 2.5, 5, 7.5 and
        // 10.
        const double h = std::floor((scale.max - scale.min) / step);
        if (h >= 1 && h < MAX_TICKS) {
            for (std::size_t k = 0; k < MAX_TICKS; ++k) {
                const double tick = scale.min + static_cast<double>(k) * step;
                if (!std::isfinite(tick) || tick > scale.max + 1e-9 * step) break;
                ticks.push_back(tick);
            }
            if (ticks.size() >= 2) return ticks;
            ticks.clear();
        }
    }
    // Otherwise five ticks split the span into quarters.
    const double d = scale.max - scale.min;
    return {scale.min, scale.min + 0.25 * d, scale.min + 0.5 * d, scale.min + 0.75 * d, scale.max};
}

double value_fraction(const ValueScale& scale, double value) {
    double f = 0;
    if (scale.logarithmic && scale.logBase > 1 && scale.min > 0 && scale.min < scale.max) {
        const double ln_base = std::log(scale.logBase);
        const auto l = [&](double t) {
            // Clamping to the smallest normal double keeps log away from 0 and negative values;
            // values below min count as min.
            return std::log(std::max(t, 2.2250738585072014e-308)) / ln_base;
        };
        const double v = std::max(value, scale.min);
        f = (l(v) - l(scale.min)) / (l(scale.max) - l(scale.min));
    } else {
        f = (value - scale.min) / (scale.max - scale.min);
    }
    // A zero or non-finite span gives 0 before clamping.
    if (!std::isfinite(f)) f = 0;
    f = std::clamp(f, 0.0, 1.0);
    return scale.reversed ? 1 - f : f;
}

double value_to_plot_coordinate(const ValueScale& scale, double x, double y, double width,
                                double height, bool horizontal, double value) {
    const double f = value_fraction(scale, value);
    // A vertical fraction grows upward from the bottom edge: f = 0.25 with y = 10 and height 100
    // gives 85.
    return horizontal ? x + f * width : y + (1 - f) * height;
}

std::string series_color_for(const SeriesPointIndex& index, std::uint64_t data_index,
                             std::uint64_t palette_index) {
    const ChartSeries& series = index.series();
    // The point record is found by data_index, and the palette entry by the separate
    // palette_index.
    if (const ChartPoint* point = index.point_at(data_index); point && point->color) {
        return hash_color_text(*point->color);
    }
    if (!series.color.empty()) return hash_color_text(series.color);
    return default_series_color(palette_index);
}

}  // namespace ooxml_drawingml::chart
