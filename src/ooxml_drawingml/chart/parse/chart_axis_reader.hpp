#pragma once
// One axis element of a plot area (c:catAx, c:valAx, c:dateAx, c:serAx) read
// into a `ChartAxis`. Never fails; draws on no budget.

#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "ooxml_drawingml/chart/parse/chart_elements.hpp"

namespace ooxml_drawingml::chart {

ChartAxis read_chart_axis(const XmlElement& axis);

}  // namespace ooxml_drawingml::chart
