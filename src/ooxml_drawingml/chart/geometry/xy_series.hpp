#pragma once
// Charts whose points carry both coordinates: scatter charts (markers and
// lines through the points) and bubble charts (a disc per point, sized by
// its bubble size).

#include "ooxml_drawingml/chart/geometry/chart_primitive.hpp"
#include "ooxml_drawingml/chart/geometry/plot_area.hpp"

namespace ooxml_drawingml::chart {

void draw_scatter(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot);
void draw_bubbles(ChartPrimitiveSink& sink, const PlotGroupView& view, const PlotRect& plot);

}  // namespace ooxml_drawingml::chart
