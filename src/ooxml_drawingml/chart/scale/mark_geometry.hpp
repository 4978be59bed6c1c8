#pragma once
// The shapes of a chart's marks: where bars stand in a category, how
// stacked values pile up, which marker a point carries and how large, the
// outlines of markers and of pie and doughnut sectors, and how thick a
// series line is.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "ooxml_drawingml/chart/scale/chart_path.hpp"
#include "ooxml_drawingml/chart/scale/value_scale.hpp"

namespace ooxml_drawingml::chart {

struct BarSlots {
    double category_width = 0;
    double bar_width = 0;
    double lead = 0;  // the room left free before the first bar of a category
    double step = 0;  // from one series' bar to the next, shortened by the overlap
    bool operator==(const BarSlots&) const = default;
};

BarSlots bar_slot_widths(const PlotView& plot, std::uint64_t categories, double axis_length);

// (base, top) of every series at one data index, in series order: values
// side by side, or piled up from 0 in a positive and a negative stack (as
// fractions of the category's total of magnitudes when percent-stacked).
// A series without a value there gets (0, v) or a pair of zero height.
void stacked_category_values(const PlotView& plot, std::uint64_t index,
                             std::vector<std::pair<double, double>>& out);

enum class MarkerSymbol : std::uint8_t {
    Auto = 0,
    None = 1,
    Circle = 2,
    Dash = 3,
    Diamond = 4,
    Dot = 5,
    Plus = 6,
    Square = 7,
    Star = 8,
    Triangle = 9,
    X = 10,
    // A name outside the list; as the symbol a point is drawn with, no marker.
    NoMarker = 255,
};

// Exact names: "auto", "none", "circle", ... "x"; anything else NoMarker.
MarkerSymbol parse_marker_symbol(std::string_view name);

// The marker a point is drawn with: its own, else the series', with
// automatic and unknown symbols taken from a cycle by series index;
// NoMarker for "none".
MarkerSymbol marker_symbol_for(const SeriesPointIndex& series, std::uint64_t index,
                               std::uint64_t series_index);

// In pixels: the point's marker size, else the series', else 7 points,
// within 2 to 72 points.
double marker_size_px(const SeriesPointIndex& series, std::uint64_t index);

// n vertices on a circle from the start angle (radians, clockwise on the
// page), closed.
ChartPath regular_polygon_path(int vertices, double cx, double cy, double radius, double start);

// The twelve-vertex plus sign of half size `radius`, turned by `angle`.
ChartPath plus_marker_polygon(double cx, double cy, double radius, double angle);

// A pie slice (inner radius 0 or less) or a ring sector between two
// angles, its arcs cut into 48 segments per full turn, at least 2.
ChartPath sector_path(double cx, double cy, double outer, double inner, double start,
                      double end);

struct SeriesLine {
    bool drawn = true;
    double width = 2;
    bool operator==(const SeriesLine&) const = default;
};

SeriesLine series_line_width(const ChartSeries& series);

}  // namespace ooxml_drawingml::chart
