#pragma once
// Stock charts (a high-low mark per category from the last three or four
// series) and surface charts (a grid of cells coloured by value bands, one
// row per series).

#include "ooxml_drawingml/chart/geometry/chart_primitive.hpp"
#include "ooxml_drawingml/chart/geometry/plot_area.hpp"

namespace ooxml_drawingml::chart {

void draw_stock(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot);
void draw_surface(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot);

}  // namespace ooxml_drawingml::chart
