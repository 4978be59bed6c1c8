/*
 * Builds small charts for the geometry tests and draws them into a sink that stores every
 * primitive it is handed. A test fills a Chart, and drawn() passes that chart's input() and a
 * rectangle to draw_chart with a CollectingSink. The collected primitives come back in a Drawing,
 * whose all<Kind>() and texts() filter them by variant alternative in the order they were emitted.
 * The helpers series_of, group_of, axis_of and hidden_legend set only the fields the tests vary.
 */
#pragma once
// Charts built in a few lines for geometry tests, a sink that keeps what
// it is given, and views of the primitives by kind.

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ooxml_drawingml/chart/geometry/chart_geometry.hpp"

namespace chart_test {

using namespace ooxml_drawingml::chart;

class CollectingSink final : public ChartPrimitiveSink {
  public:
    using ChartPrimitiveSink::ChartPrimitiveSink;
    // Filled in emission order; drawn() moves it out once draw_chart returns.
    std::vector<ChartPrimitive> primitives;

  private:
    void accept(ChartPrimitive&& primitive) override { primitives.push_back(std::move(primitive)); }
};

// What a drawing emitted, by kind.
struct Drawing {
    std::vector<ChartPrimitive> primitives;

    // Copies out each primitive that holds alternative Kind, keeping draw order; empty when none
    // does.
    template <class Kind>
    std::vector<Kind> all() const {
        std::vector<Kind> out;
        for (const ChartPrimitive& p : primitives) {
            if (const auto* kind = std::get_if<Kind>(&p.kind)) out.push_back(*kind);
        }
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& text : all<ChartPrimitive::Text>()) out.push_back(text.text);
        return out;
    }
};

inline ChartSeries series_of(std::vector<double> values, std::string name = {}) {
    ChartSeries series;
    series.values = std::move(values);
    // An empty name leaves series.name as default-constructed, so callers may omit it.
    if (!name.empty()) series.name = std::move(name);
    return series;
}

inline ChartPlotGroup group_of(std::string chart_type, std::vector<ChartSeries> series,
                               std::optional<std::string> grouping = std::nullopt) {
    ChartPlotGroup group;
    group.chartType = std::move(chart_type);
    group.series = std::move(series);
    group.grouping = std::move(grouping);
    return group;
}

inline ChartAxis axis_of(std::string id, std::string type) {
    ChartAxis axis;
    axis.id = std::move(id);
    axis.axisType = std::move(type);
    return axis;
}

// A chart the test owns; `input()` views it.
struct Chart {
    std::string chartType = "column";
    std::vector<ChartSeries> series;
    std::vector<ChartPlotGroup> plotGroups;
    std::vector<ChartAxis> axisList;
    std::optional<ChartLegend> legend;
    std::optional<std::string> title;
    ChartTextProperties text;

    ChartGeometryInput input() const {
        ChartGeometryInput in;
        in.chartType = chartType;
        in.series = series;
        in.plotGroups = plotGroups;
        in.axisList = axisList;
        // legend and text point into this Chart, and the layout test checks view axis pointers
        // against this Chart's own axisList, so the input must not outlive or be used across a
        // move of the Chart.
        in.legend = legend ? &*legend : nullptr;
        if (title) in.title = *title;
        in.text = &text;
        return in;
    }
};

inline Drawing drawn(const Chart& chart, ChartRect rect = {0, 0, 480, 288},
                     std::uint64_t budget = CHART_PRIMITIVE_BUDGET) {
    // The budget goes to the base sink; the budget test expects exactly that many primitives
    // collected when a chart would emit more.
    CollectingSink sink(budget);
    draw_chart(chart.input(), rect, sink);
    return {std::move(sink.primitives)};
}

inline ChartLegend hidden_legend() {
    ChartLegend legend;
    legend.visible = false;
    return legend;
}

}  // namespace chart_test
