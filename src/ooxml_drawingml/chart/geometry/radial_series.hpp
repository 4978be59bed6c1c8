#pragma once
// Charts laid out around a centre, without axes: pies and doughnuts (one
// series, a sector per positive value) and radar charts (a web of rings
// and spokes, one polygon per series).

#include "ooxml_drawingml/chart/geometry/chart_primitive.hpp"
#include "ooxml_drawingml/chart/geometry/plot_group_view.hpp"

namespace ooxml_drawingml::chart {

void draw_pie(ChartPrimitiveSink& sink, const PlotGroupView& view, const ChartRect& frame,
              bool doughnut);
void draw_radar(ChartPrimitiveSink& sink, const PlotGroupView& view, const ChartRect& frame);

}  // namespace ooxml_drawingml::chart
