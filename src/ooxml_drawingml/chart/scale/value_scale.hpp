#pragma once
// The numbers chart geometry draws with: the point index of a series, the
// scale of a value axis (range under the plot's grouping, fixed bounds,
// padding, unit, logarithmic base), tick values, and the coordinate of a
// value inside the plot rectangle. Pure functions of read-only records.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ooxml_drawingml/chart/model/chart_budget.hpp"
#include "ooxml_drawingml/chart/model/chart_records.hpp"

namespace ooxml_drawingml::chart {

// A record's `index` as a data index: none when it is absent, negative, not
// finite or past the largest index there can be.
std::optional<std::uint64_t> data_index_of(const std::optional<double>& index);

// The point records of one series by data index; the series is borrowed.
// Its lists (values, categories, x values, bubble sizes) may be cut to a
// length, so a chart's drawing reads no more values than its budget allows.
class SeriesPointIndex {
  public:
    SeriesPointIndex(const ChartSeries& series, ChartBudget& budget);

    // The position in `points` of the record that applies to data index i.
    std::optional<std::size_t> point_for(std::uint64_t i) const;
    // That record itself.
    const ChartPoint* point_at(std::uint64_t i) const;
    // The value used for ranges and stacking: the applying point's `value`,
    // else the list's; 0 when missing or not finite.
    double value_at(std::uint64_t i) const;
    // The same value when present and finite.
    std::optional<double> finite_value(std::uint64_t i) const;
    const ChartSeries& series() const { return *series_; }

    // Each list shows at most its first n entries from now on.
    void cut_lists(std::uint64_t n) { cut_ = n; }
    std::span<const double> values() const { return cut(series_->values); }
    std::span<const std::string> categories() const { return cut(series_->categories); }
    std::span<const double> x_values() const;
    std::span<const double> bubble_sizes() const;
    // The longest of the four lists.
    std::uint64_t list_length() const;

  private:
    template <class T>
    std::span<const T> cut(const std::vector<T>& list) const {
        return {list.data(), static_cast<std::size_t>(std::min<std::uint64_t>(list.size(), cut_))};
    }

    const ChartSeries* series_;
    std::vector<std::pair<std::uint64_t, std::size_t>> pairs_;
    std::optional<std::size_t> first_unindexed_;
    std::uint64_t cut_ = UINT64_MAX;
};

std::vector<SeriesPointIndex> index_series_list(std::span<const ChartSeries> series,
                                                ChartBudget& budget);

struct ValueScale {
    bool logarithmic = false;
    double logBase = 10;
    double min = 0;
    double max = 1;
    double majorUnit = 1;
    bool reversed = false;
    bool percent = false;
    bool operator==(const ValueScale&) const = default;
};

// One plot as geometry sees it.
struct PlotView {
    const std::vector<SeriesPointIndex>* series = nullptr;
    const ChartPlotGroup* group = nullptr;
    const ChartAxis* value_axis = nullptr;
    const ChartAxis* horizontal_axis = nullptr;  // scatter and bubble plots
    // The chart's `axes.value` bounds, used when the plot has no value axis.
    std::optional<double> chart_min;
    std::optional<double> chart_max;
};

// How a plot's series share a category: side by side, or piled up as
// values or as fractions of the category total.
enum class Grouping : std::uint8_t { Clustered, Stacked, PercentStacked };

// Every grouping but stacked and percent-stacked, a missing one and words
// outside the set too, counts as clustered.
Grouping grouping_of(const std::optional<ChartGroupingName>& grouping);
// The plot group's grouping, else the first series', else clustered.
Grouping plot_grouping(const PlotView& plot);

ValueScale grouped_value_range(const PlotView& plot);
// One scale for plots that share a value axis: the data of every plot of
// `plots` (each under its own grouping, each read within the per-plot
// cap) joined, then padded, rounded and bounded once by `lead`'s axis
// (or, without one, by its chart bounds). `percent` is `lead`'s.
// A unit the axis does not state is at least `least_unit` (one of the
// automatic sequence: 1, 2 or 5 times a power of ten), so that a short
// axis can space its ticks out.
ValueScale shared_value_range(const PlotView& lead, std::span<const PlotView* const> plots,
                              double least_unit = 0);
// The unit after `unit` in the automatic sequence: 1, 2, 5, 10, 20...
double next_automatic_unit(double unit);
ValueScale nice_value_axis(const PlotView& plot, double axis_length_px);
// The span of the finite x values of `plots`' points that hold a value
// (each plot read within the per-plot cap); 0 to 1 when there is none.
struct XExtent {
    double min = 0;
    double max = 1;
};
XExtent x_extent(std::span<const PlotView* const> plots);
// The scale of a horizontal value axis over `extent`, bounded by `axis`:
// plots sharing that axis take their extent once and scale it at each length.
ValueScale nice_value_axis(const ChartAxis* axis, XExtent extent, double axis_length_px);
std::vector<double> axis_tick_values(const ValueScale& scale, std::optional<double> major_unit);
// Where a value lies along the scale, 0 to 1 (mirrored when reversed); a
// logarithmic scale measures in powers of its base.
double value_fraction(const ValueScale& scale, double value);
double value_to_plot_coordinate(const ValueScale& scale, double x, double y, double width,
                                double height, bool horizontal, double value);

// The colour of a data point: its point record's, else the series', else
// the palette entry for `palette_index`.
std::string series_color_for(const SeriesPointIndex& index, std::uint64_t data_index,
                             std::uint64_t palette_index);

}  // namespace ooxml_drawingml::chart
