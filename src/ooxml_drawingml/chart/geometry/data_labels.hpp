#pragma once
// A point's data label: whether it has one, its text (custom runs, custom
// text, or composed from the settings that apply), its legend key and its
// lines around the anchor the series drawing chose.

#include <cstdint>

#include "ooxml_drawingml/chart/geometry/chart_primitive.hpp"
#include "ooxml_drawingml/chart/geometry/plot_group_view.hpp"

namespace ooxml_drawingml::chart {

// The point's own label settings when its custom label carries any, else
// the series'; none means no label.
const ChartDataLabels* applying_label_settings(const PlotGroupView& view, std::size_t series,
                                               std::uint64_t point);

// The label's text style: the applying settings' text properties over the
// chart-wide ones (400, 10 px).
ChartTextStyle label_text_style(const PlotGroupView& view, const ChartDataLabels* settings);

// Where a label goes: `anchor_y` is the vertical middle of its lines.
struct LabelPlace {
    double anchor_x = 0, anchor_y = 0;
    double box_width = 48;
    bool centered = false;
};

// `series` is the series' position in the view, `palette_index` picks the
// legend key's colour when the point and series have none, and `total` is
// what a percentage refers to.
void draw_data_label(ChartPrimitiveSink& sink, const PlotGroupView& view, std::size_t series,
                     std::uint64_t point, std::uint64_t palette_index, const LabelPlace& place,
                     double total);

}  // namespace ooxml_drawingml::chart
