#pragma once
// One plot group's plot area: the drawing of its chart kind, chosen by its
// chart type, and what the kinds with axes share: the value axis with its
// gridlines, tick labels, tick marks, lines and titles, the x value axis of
// scatter and bubble charts, category labels and category positions.

#include <cstdint>

#include "ooxml_drawingml/chart/geometry/chart_primitive.hpp"
#include "ooxml_drawingml/chart/geometry/plot_group_view.hpp"

namespace ooxml_drawingml::chart {

// The plot rectangle inside the axis margins, and the room kept left of
// it for the value-axis labels.
struct PlotRect {
    double x = 0, y = 0, width = 0, height = 0;
    double label_margin = 0;
};

inline constexpr std::string_view AXIS_COLOR = "#666666";
inline constexpr std::string_view GRIDLINE_COLOR = "#D9D9D9";
// The least room between two axis labels side by side, in px.
inline constexpr double CATEGORY_LABEL_GAP = 2;

// `frame` is the plot area before the axis margins: pies, doughnuts and
// radar charts are laid out in it.
void draw_plot_area(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot,
                    const ChartRect& frame);

void draw_value_axis(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot);
void draw_x_value_axis(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot,
                       const ValueScale& x_range);
// Below a line or area chart: one label for each slot of its category axis.
void draw_category_labels(ChartPrimitiveSink& sink, const PlotGroupView& view,
                          const PlotRect& plot);

// Category labels stand every `stride` categories, from the first, when
// those of adjacent categories `spacing` px apart would run into one
// another; 1 when they all fit. Horizontal bars' labels are stacked up the
// axis, so their height counts there; the other kinds' width.
std::uint64_t category_label_stride(const PlotGroupView& view, double spacing, bool bar);
// The baseline of line `line` of `lines` of a category label below the
// plot, or above it for a group drawn on the far edges.
double category_label_baseline(const PlotGroupView& view, const PlotRect& plot, double size,
                               std::size_t line, std::size_t lines);

// Category k's slot among n along the axis: reversed with the category
// axis, and bottom-up for horizontal bars.
std::uint64_t category_slot(const PlotGroupView& view, std::uint64_t k, std::uint64_t n, bool bar);
// The x of category k of a line or area chart among the slots of its
// category axis: on the slot edges when the value axis crosses between
// categories as "midCat", else mid-slot.
double category_x(const PlotGroupView& view, const PlotRect& plot, std::uint64_t k);
// The y of a value on the group's vertical value axis.
double value_y(const PlotGroupView& view, const PlotRect& plot, double value);

// The colour the view's series draws in: its own, else the palette entry
// of its chart-wide position.
std::string series_color(const PlotGroupView& view, std::size_t series_index);

// The sum of the magnitudes of every series' finite value at each category.
std::vector<double> category_totals(const PlotGroupView& view, std::uint64_t n);

void emit_line(ChartPrimitiveSink& sink, std::string_view color, double x1, double y1, double x2,
               double y2, double width);

}  // namespace ooxml_drawingml::chart
