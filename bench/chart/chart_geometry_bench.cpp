// The chart geometry at its budgets, each case timed against its yardstick
// in the same run (best of N, thread CPU time):
//   - 1024 line series of 195 points with markers, drawn onto a display-list
//     page until the 100000-primitive budget stops them, against writing
//     that page as display-list JSON (target: at most 2x);
//   - a stacked line chart of 1024 series over 200000 categories that draws
//     nothing, against the value range of its plot group (target: at most
//     3x): a drawing that redid the stacking per series and category would
//     be quadratic in the series.
// Prints one JSON line per case.
//
//   bench_chart_geometry [repeats]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/timing.hpp"
#include "docx_layout/chart/chart_display_primitives.hpp"
#include "docx_layout/display_list/display_list.hpp"
#include "ooxml_drawingml/chart/geometry/plot_group_view.hpp"

namespace {

namespace chart = ooxml_drawingml::chart;

// Takes the primitives and drops them: the geometry's own share of a draw.
class DroppingSink final : public chart::ChartPrimitiveSink {
  private:
    void accept(chart::ChartPrimitive&&) override {}
};

template <class F>
double best_cpu_seconds(int repeats, F&& run) {
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const double start = bench::thread_seconds();
        run();
        best = std::min(best, bench::thread_seconds() - start);
    }
    return best;
}

chart::ChartGeometryInput input_of(const chart::ChartPlotGroup& group,
                                   const std::vector<chart::ChartAxis>& axes,
                                   const chart::ChartLegend* legend) {
    chart::ChartGeometryInput input;
    input.chartType = "line";
    input.plotGroups = {&group, 1};
    input.axisList = axes;
    input.legend = legend;
    return input;
}

void lines_with_markers(int repeats) {
    chart::ChartPlotGroup group;
    group.chartType = "line";
    for (int s = 0; s < 1024; ++s) {
        chart::ChartSeries series;
        series.name = "Series " + std::to_string(s + 1);
        for (int k = 0; k < 195; ++k) series.values.push_back((s * 7 + k * 13) % 100);
        group.series.push_back(std::move(series));
    }
    const std::vector<chart::ChartAxis> axes;
    const chart::ChartGeometryInput input = input_of(group, axes, nullptr);
    docx_layout::DisplayList list;
    list.pages.emplace_back();
    // Only the drawing is timed: the page it replaces is freed outside.
    std::size_t primitives = 0;
    double draw = 1e300;
    for (int i = 0; i < repeats; ++i) {
        std::vector<docx_layout::Primitive> page;
        const double start = bench::thread_seconds();
        primitives = docx_layout::append_chart_primitives(input, {0, 0, 960, 540}, {}, page);
        draw = std::min(draw, bench::thread_seconds() - start);
        list.pages.front().primitives = std::move(page);
    }
    const double geometry = best_cpu_seconds(repeats, [&] {
        DroppingSink sink;
        chart::draw_chart(input, {0, 0, 960, 540}, sink);
    });
    std::size_t bytes = 0;
    const double write = best_cpu_seconds(repeats, [&] { bytes = list.write_json().size(); });
    std::printf(
        "{\"case\":\"lines_with_markers\",\"series\":1024,\"points\":195,\"primitives\":%zu,"
        "\"json_bytes\":%zu,\"draw_s\":%.6f,\"geometry_s\":%.6f,\"write_json_s\":%.6f,"
        "\"ratio\":%.3f,\"target\":2}\n",
        primitives, bytes, draw, geometry, write, draw / write);
}

void stacked_lines_drawing_nothing(int repeats) {
    chart::ChartPlotGroup group;
    group.chartType = "line";
    group.grouping = "stacked";
    group.marker = false;
    group.axisIds = {"1", "2"};
    // The chart's value budget lets the first series show all its 200000
    // values and leaves none to the others, which still span every category
    // and pile up on the first: so only the first carries data here.
    for (int s = 0; s < 1024; ++s) {
        chart::ChartSeries series;
        if (s == 0) {
            series.values.assign(200000, 2.0);
            series.categories.assign(200000, "");
        }
        series.line = chart::ChartLine{true, std::nullopt, std::nullopt};
        group.series.push_back(std::move(series));
    }
    // Axes that draw nothing: hidden, without gridlines or lines.
    std::vector<chart::ChartAxis> axes(2);
    axes[0].id = "1";
    axes[0].axisType = "category";
    axes[1].id = "2";
    axes[1].axisType = "value";
    axes[1].hidden = true;
    for (chart::ChartAxis& axis : axes) {
        axis.line = chart::ChartLine{true, std::nullopt, std::nullopt};
    }
    chart::ChartLegend legend;
    legend.visible = false;
    chart::ChartGeometryInput input = input_of(group, axes, &legend);
    input.background.kind = chart::ChartBackground::Kind::NoFill;

    std::size_t primitives = 0;
    const double draw = best_cpu_seconds(repeats, [&] {
        std::vector<docx_layout::Primitive> page;
        primitives = docx_layout::append_chart_primitives(input, {0, 0, 960, 540}, {}, page);
    });
    // The yardstick: the range of the same views, as the drawing builds them.
    chart::SeriesBudget budget;
    const chart::AxisLookup lookup(input.axisList);
    const chart::PlotGroupViews views = chart::build_plot_group_views(
        input, lookup, chart::resolve_chart_text_style({}, 400, 10), budget);
    double max = 0;
    const double range = best_cpu_seconds(
        repeats, [&] { max = chart::grouped_value_range(views.views.front()).max; });
    std::printf(
        "{\"case\":\"stacked_lines_drawing_nothing\",\"series\":1024,\"categories\":200000,"
        "\"primitives\":%zu,\"range_max\":%g,\"draw_s\":%.6f,\"value_range_s\":%.6f,"
        "\"ratio\":%.3f,\"target\":3}\n",
        primitives, max, draw, range, draw / range);
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    lines_with_markers(repeats);
    stacked_lines_drawing_nothing(repeats);
}
