#pragma once
// The room the axis labels and titles of one plot group need around its
// plot area, asked before the plot area is fixed. Nothing is emitted.

#include <vector>

#include "ooxml_drawingml/chart/geometry/plot_group_view.hpp"

namespace ooxml_drawingml::chart {

struct AxisMargins {
    double left = 14.1;
    double top = 4.6;
    double right = 4.6;
    double bottom = 14.1;
    // The part of `right` a label sticking out to the right needs.
    double overhang = 0;
    bool operator==(const AxisMargins&) const = default;
};

// `x_axis_length` stands for the plot width when scatter and bubble x
// values are turned into ticks, before that width is known.
AxisMargins axis_margins(const PlotGroupView& view, double x_axis_length);

// Once the plot's size is known: a value axis whose ticks stand closer
// than its labels need (their height along a vertical axis, their width
// along a horizontal one, and a small gap) takes the next units of its
// automatic sequence until they stand far enough apart. An axis whose
// labels fit, or that states its unit, keeps its scale. True when a scale
// changed.
bool fit_value_units(std::vector<PlotGroupView>& views, double plot_width, double plot_height);

}  // namespace ooxml_drawingml::chart
