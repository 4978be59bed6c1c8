#pragma once
// The series of category charts: bars and columns, lines and areas, with
// the pieces other kinds reuse: markers, the label beside a point, and a
// filled outline.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "ooxml_drawingml/chart/geometry/chart_primitive.hpp"
#include "ooxml_drawingml/chart/geometry/plot_area.hpp"
#include "ooxml_drawingml/chart/scale/mark_geometry.hpp"

namespace ooxml_drawingml::chart {

// Horizontal bars when `bar`, else columns.
void draw_bars(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot,
               bool bar);
void draw_lines(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot);
void draw_areas(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot);

void draw_marker(ChartPrimitiveSink& sink, MarkerSymbol symbol, std::string_view color, double x,
                 double y, double size);

// The label of a line, radar or scatter point, placed around the marker.
void place_point_label(ChartPrimitiveSink& sink, const PlotGroupView& view, std::size_t series,
                       std::uint64_t point, double x, double y, double marker_size,
                       double total);

void emit_filled_path(ChartPrimitiveSink& sink, const PlotRect& plot, ChartPath commands,
                      std::string_view fill);

// A pie slice or bubble: filled, outlined in white, boxed by the circle of
// `radius` around (cx, cy).
void emit_outlined_disc_path(ChartPrimitiveSink& sink, ChartPath commands, std::string fill,
                             double cx, double cy, double radius);

// The marker of the view's series at a point; returns the size its label
// makes room for (0 when no marker is drawn).
double draw_point_marker(ChartPrimitiveSink& sink, const PlotGroupView& view,
                         std::size_t series_index, std::uint64_t point, double x, double y);

// Stacked series piled up series by series: each category keeps its
// running positive and negative sums, so a series costs one pass over its
// categories whatever came before it.
class RunningStack {
  public:
    RunningStack(const PlotGroupView& view, std::uint64_t categories);
    // The (base, top) of the next series at category k.
    std::pair<double, double> add(std::uint64_t k, double value);

  private:
    bool percent_ = false;
    std::vector<double> positive_, negative_, totals_;
};

}  // namespace ooxml_drawingml::chart
