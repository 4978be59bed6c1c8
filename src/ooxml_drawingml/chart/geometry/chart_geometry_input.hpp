#pragma once
// One chart as its geometry reads it: a view the caller builds for the
// length of one call, every text and list borrowed. Field names follow the
// chart model where it has them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "ooxml_drawingml/chart/scale/plot_axes.hpp"

namespace ooxml_drawingml::chart {

// The chart area's fill.
struct ChartBackground {
    enum class Kind : std::uint8_t {
        NotGiven,  // paints white
        NoFill,    // paints nothing
        Solid,     // `color` as given
        TwoColor,  // `first` and `last`, mixed
        Stops,     // `stops`, six or eight hex digits each, averaged
        Other,     // paints white
    };
    Kind kind = Kind::NotGiven;
    std::string_view color;
    std::optional<std::string_view> first, last;
    std::span<const std::string> stops;
};

// A manual plot-area layout: fractions of the chart rectangle.
struct ChartFractionRect {
    double x = 0, y = 0, width = 1, height = 1;
};

struct ChartGeometryInput : ChartView {
    const ChartTextProperties* text = nullptr;       // chart-wide, base of every text
    const ChartTextProperties* titleText = nullptr;  // over `text` for the title
    const ChartLegend* legend = nullptr;             // none: a legend on the right
    std::optional<std::string_view> title;
    ChartBackground background;
    std::optional<ChartFractionRect> plotAreaLayout;
    // The chart's own value-axis bounds and axis titles, which plot groups
    // naming no axis inherit in a chart without axis records.
    std::optional<double> valueAxisMin, valueAxisMax;
    std::optional<std::string_view> categoryAxisTitle, valueAxisTitle;
};

// A rectangle of the page, in pixels.
struct ChartRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ChartRect&) const = default;
};

}  // namespace ooxml_drawingml::chart
