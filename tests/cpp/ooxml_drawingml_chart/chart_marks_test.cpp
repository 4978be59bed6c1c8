// Bar slots, stacking, markers and outlines, series lines; axis lookup by
// id, secondary value axes and legend entries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ooxml_drawingml/chart/scale/mark_geometry.hpp"
#include "ooxml_drawingml/chart/scale/plot_axes.hpp"

namespace {

using namespace ooxml_drawingml::chart;

// A series holding only the given values, every other field at its default.
ChartSeries plain_series_of(std::vector<double> values) {
    ChartSeries series;
    series.values = std::move(values);
    return series;
}

// A plot over the series, indexed; the series and group must outlive it.
struct Plot {
    // series and budget are declared before indexes, so both exist when the initializer list
    // builds the index from them.
    std::vector<ChartSeries> series;
    ChartPlotGroup group;
    ChartBudget budget;
    std::vector<SeriesPointIndex> indexes;
    // view points into this object, so a copied Plot would still point at the original's indexes
    // and group.
    PlotView view;

    // A temporary Plot's view stays valid only within the full expression that makes it, as the
    // loop below relies on.
    explicit Plot(std::vector<ChartSeries> s, ChartPlotGroup g = {})
        : series(std::move(s)), group(std::move(g)), indexes(index_series_list(series, budget)) {
        view.series = &indexes;
        view.group = &group;
    }
};

ChartPlotGroup grouped(std::string grouping) {
    ChartPlotGroup group;
    group.grouping = std::move(grouping);
    return group;
}

TEST(ChartMarks, BarSlots) {
    const Plot three({plain_series_of({1}), plain_series_of({1}), plain_series_of({1})});
    // Three categories over 300 pixels give 100 each; with the default gap of 150 percent, three
    // bars share 100 / (3 + 1.5), and lead centres the three bars in their category.
    const BarSlots slots = bar_slot_widths(three.view, 3, 300);
    EXPECT_DOUBLE_EQ(slots.category_width, 100);
    EXPECT_DOUBLE_EQ(slots.bar_width, 100 / 4.5);
    EXPECT_DOUBLE_EQ(slots.lead, (100 - 3 * 100 / 4.5) / 2);
    EXPECT_DOUBLE_EQ(slots.step, slots.bar_width);

    // Stacked series share one bar, so the width is 100 / (1 + 1.5) = 40, and an overlap of 50
    // shifts each bar by half its width.
    ChartPlotGroup half = grouped("stacked");
    half.overlap = 50;
    const Plot two({plain_series_of({1}), plain_series_of({1})}, half);
    const BarSlots stacked = bar_slot_widths(two.view, 3, 300);
    EXPECT_DOUBLE_EQ(stacked.bar_width, 100 / 2.5);
    EXPECT_DOUBLE_EQ(stacked.step, stacked.bar_width / 2);

    struct Case {
        double gap, overlap, bar_width, step;
    };
    // Bar width is category / (bars + gap / 100) and step is bar width times (1 - overlap / 100):
    // a gap of 900 gives 100 / 6, overlap -100 gives 80, 100 gives 0, and a negative gap gives the
    // whole category.
    const Case cases[] = {
        {900, 0, 100 / 6.0, 100 / 6.0},           // gaps above 500 count 500
        {150, -250, 40, 80},                      // overlap below -100 counts -100
        {150, 150, 40, 0},                        // above 100 counts 100
        {-5, 0, 100 / 1.0, 100},                  // no gap
    };
    for (const Case& c : cases) {
        ChartPlotGroup group;
        group.gapWidth = c.gap;
        group.overlap = c.overlap;
        const BarSlots s = bar_slot_widths(Plot({plain_series_of({1})}, group).view, 3, 300);
        EXPECT_DOUBLE_EQ(s.bar_width, c.bar_width) << c.gap << " " << c.overlap;
        EXPECT_DOUBLE_EQ(s.step, c.step) << c.gap << " " << c.overlap;
    }
    // Too narrow a category still gets half a pixel.
    EXPECT_DOUBLE_EQ(bar_slot_widths(three.view, 10000, 300).bar_width, 0.5);
}

TEST(ChartMarks, Stacking) {
    using Pairs = std::vector<std::pair<double, double>>;
    struct Case {
        std::string grouping;
        std::vector<std::vector<double>> values;
        Pairs expected;
    };
    // Stacked positives and negatives build apart: 3 takes 0 to 3, -2 starts again at 0, and 4
    // goes 3 to 7. Percent stacking divides by the total, 1 and 3 over 4; empty series stay at 0
    // without dividing by zero, clustered bars all start at 0, and a missing value is a
    // zero-height pair.
    const Case cases[] = {
        {"stacked", {{3}, {-2}, {4}}, {{0, 3}, {0, -2}, {3, 7}}},
        {"percentStacked", {{1}, {3}}, {{0, 0.25}, {0.25, 1}}},
        {"percentStacked", {{}, {}}, {{0, 0}, {0, 0}}},
        {"clustered", {{3}, {-2}}, {{0, 3}, {0, -2}}},
        {"stacked", {{3}, {}, {1}}, {{0, 3}, {3, 3}, {3, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<ChartSeries> series;
        for (const auto& v : c.values) series.push_back(plain_series_of(v));
        const Plot plot(series, grouped(c.grouping));
        Pairs out;
        // Fills out with one start and end pair per series for category 0.
        stacked_category_values(plot.view, 0, out);
        EXPECT_EQ(out, c.expected) << c.grouping;
    }
}

TEST(ChartMarks, MarkersOutlinesAndLines) {
    ChartSeries series = plain_series_of({1, 2});
    series.marker = ChartMarker{"circle", 10, std::nullopt};
    ChartPoint sizeless;
    sizeless.index = 1;
    sizeless.marker = ChartMarker{"none", std::nullopt, std::nullopt};
    series.points = std::vector<ChartPoint>{sizeless};
    ChartBudget budget;
    const SeriesPointIndex index(series, budget);
    // Marker sizes are points at 4/3 pixels each: 10 gives 40/3, and the point whose marker has no
    // size gets 7, or 28/3.
    EXPECT_DOUBLE_EQ(marker_size_px(index, 0), 40.0 / 3);
    EXPECT_DOUBLE_EQ(marker_size_px(index, 1), 28.0 / 3);
    // The point's own "none" marker at index 1 overrides the series circle.
    EXPECT_EQ(marker_symbol_for(index, 0, 0), MarkerSymbol::Circle);
    EXPECT_EQ(marker_symbol_for(index, 1, 0), MarkerSymbol::NoMarker);

    struct Case {
        std::optional<std::string> symbol;
        std::optional<double> size;
        std::uint64_t series_index;
        MarkerSymbol expected;
        double px;
    };
    // Sizes clamp to 2 through 72 points, so 1 gives 8/3 and 100 gives 96 pixels. "auto", no
    // symbol, an unknown name and "Circle" with a capital all pick by series index: 0 Diamond, 2
    // Triangle, 7 Dash, 9 Square.
    const Case cases[] = {
        {"auto", 100, 9, MarkerSymbol::Square, 96},
        {std::nullopt, 1, 2, MarkerSymbol::Triangle, 8.0 / 3},
        {"bogus", std::nullopt, 0, MarkerSymbol::Diamond, 28.0 / 3},
        {"Circle", std::nullopt, 7, MarkerSymbol::Dash, 28.0 / 3},
        {"star", std::nullopt, 0, MarkerSymbol::Star, 28.0 / 3},
    };
    for (const Case& c : cases) {
        ChartSeries s = plain_series_of({1});
        s.marker = ChartMarker{c.symbol, c.size, std::nullopt};
        const SeriesPointIndex i(s, budget);
        EXPECT_EQ(marker_symbol_for(i, 0, c.series_index), c.expected) << c.symbol.value_or("-");
        EXPECT_DOUBLE_EQ(marker_size_px(i, 0), c.px);
    }

    constexpr double PI = 3.14159265358979323846;
    // A full turn gives 1 plus 49 plus 1 commands and a 0.01 turn 1 plus 3 plus 1; an inner radius
    // of 5 replaces the single centre command with a second run of 49.
    EXPECT_EQ(sector_path(0, 0, 10, 0, 0, 2 * PI).size(), 1 + 49 + 1u);
    EXPECT_EQ(sector_path(0, 0, 10, 0, 0, 0.01).size(), 1 + 3 + 1u);
    EXPECT_EQ(sector_path(0, 0, 10, 5, 0, 2 * PI).size(), 49 + 49 + 1u);
    // Starting at -PI / 2 puts the first vertex straight above the centre (10, 10) at (10, 5); the
    // four commands are its three vertices and the close.
    const ChartPath triangle = regular_polygon_path(3, 10, 10, 5, -PI / 2);
    ASSERT_EQ(triangle.size(), 4u);
    const auto& apex = std::get<ChartPathCommand::Move>(triangle.front().command);
    EXPECT_NEAR(apex.x, 10, 1e-12);
    EXPECT_NEAR(apex.y, 5, 1e-12);
    // The plus outline has 12 vertices and a close; at size 10 around the origin its first vertex
    // is (-3, -10).
    const ChartPath plus = plus_marker_polygon(0, 0, 10, 0);
    EXPECT_EQ(plus.size(), 13u);
    EXPECT_EQ(std::get<ChartPathCommand::Move>(plus.front().command),
              (ChartPathCommand::Move{-3, -10}));

    ChartSeries lined = plain_series_of({});
    // With no line the series is drawn at width 2; a width of 12700 divides by 9525 to about 1.33
    // pixels, 1000000 would be about 105 and is capped at 16, and a true first field leaves the
    // line undrawn.
    EXPECT_EQ(series_line_width(lined), (SeriesLine{true, 2}));
    lined.line = ChartLine{false, std::nullopt, 12700};
    EXPECT_DOUBLE_EQ(series_line_width(lined).width, 12700 / 9525.0);
    lined.line = ChartLine{false, std::nullopt, 1000000};
    EXPECT_EQ(series_line_width(lined), (SeriesLine{true, 16}));
    lined.line = ChartLine{true, std::nullopt, std::nullopt};
    EXPECT_FALSE(series_line_width(lined).drawn);
}

ChartAxis axis(std::string id, std::string type) {
    ChartAxis a;
    a.id = std::move(id);
    a.axisType = std::move(type);
    return a;
}

TEST(ChartAxes, LookupByUniqueIds) {
    std::vector<ChartAxis> axes{axis("1", "category"), axis("2", "value")};
    ChartPlotGroup group;
    group.chartType = "column";
    group.axisIds = {"1", "2"};
    std::vector<ChartPlotGroup> groups{group};
    // The chart view refers to groups and axes, so both vectors must stay in place while it is
    // used.
    ChartView chart{"column", {}, groups, axes};
    {
        const AxisLookup lookup(axes);
        EXPECT_EQ(plot_value_axes(chart, lookup, group).value, &axes[1]);
        EXPECT_EQ(plot_category_axis(lookup, group.axisIds), &axes[0]);
    }
    // Adding an axis may move the vector's storage, which is why the first lookup lived only in
    // the block above and chart.axisList is reassigned before a new lookup.
    axes.push_back(axis("2", "value"));
    chart.axisList = axes;
    const AxisLookup repeated(axes);
    // With id 2 on two axes the value axis is no longer resolved.
    EXPECT_EQ(plot_value_axes(chart, repeated, group).value, nullptr);

    std::vector<ChartAxis> xy{axis("5", "value"), axis("6", "value")};
    ChartPlotGroup scatter;
    scatter.chartType = "scatter";
    scatter.axisIds = {"5", "6"};
    const AxisLookup xy_lookup(xy);
    const ChartView xy_chart{"line", {}, {}, xy};
    // A scatter group's two value axes resolve in order, the first across and the second as its
    // value axis; the same id twice gives no horizontal axis.
    EXPECT_EQ(plot_value_axes(xy_chart, xy_lookup, scatter).horizontal, &xy[0]);
    EXPECT_EQ(plot_value_axes(xy_chart, xy_lookup, scatter).value, &xy[1]);
    scatter.axisIds = {"5", "5"};
    EXPECT_EQ(plot_value_axes(xy_chart, xy_lookup, scatter).horizontal, nullptr);

    // A combo: columns on axis 2, a line on axis 3.
    std::vector<ChartAxis> combo{axis("1", "category"), axis("2", "value"), axis("3", "value")};
    ChartPlotGroup columns;
    columns.chartType = "bar";
    columns.axisIds = {"1", "2"};
    ChartPlotGroup line;
    line.chartType = "line";
    line.axisIds = {"1", "3"};
    const std::vector<ChartPlotGroup> combo_groups{columns, line};
    const ChartView combo_chart{"bar", {}, combo_groups, combo};
    const AxisLookup combo_lookup(combo);
    // The line group's axis 3, separate from the columns' axis 2, is found as the secondary value
    // axis when the flag is false and not when it is true.
    EXPECT_EQ(secondary_value_axis(combo_chart, combo_lookup, false), &combo[2]);
    EXPECT_EQ(secondary_value_axis(combo_chart, combo_lookup, true), nullptr);
}

TEST(ChartAxes, LegendEntries) {
    ChartSeries pie = plain_series_of({1, 2, 3});
    pie.categories = {"North", "South"};
    const std::vector<ChartSeries> pie_series{pie};
    ChartBudget budget;
    // A pie gets one entry per value, labelled from its categories, with the third still listed,
    // as "3", past the two categories; colours come in palette order.
    const auto entries = legend_entries({"pie", pie_series, {}, {}}, budget);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1], (LegendEntry{"South", "#ED7D31"}));
    EXPECT_EQ(entries[2].label, "3");

    ChartSeries many = plain_series_of(std::vector<double>(12, 1));
    const std::vector<ChartSeries> many_series{many};
    // Twelve doughnut values are capped at 8 entries.
    EXPECT_EQ(legend_entries({"doughnut", many_series, {}, {}}, budget).size(), 8u);

    ChartPlotGroup lines;
    lines.chartType = "line";
    for (int i = 0; i < 9; ++i) {
        ChartSeries s = plain_series_of({1});
        if (i != 2) s.name = "S" + std::to_string(i + 1);
        if (i == 0) s.color = "112233";
        lines.series.push_back(s);
    }
    const std::vector<ChartPlotGroup> line_groups{lines};
    // Nine line series are also capped at 8; a colour without # gains one, and the unnamed third
    // series is labelled "Series 3".
    const auto per_series = legend_entries({"line", {}, line_groups, {}}, budget);
    ASSERT_EQ(per_series.size(), 8u);
    EXPECT_EQ(per_series[0].color, "#112233");
    EXPECT_EQ(per_series[2].label, "Series 3");
    EXPECT_EQ(per_series[7].color, "#9E480E");

    ChartPlotGroup varied;
    varied.chartType = "bar";
    varied.varyColors = true;
    varied.series = {plain_series_of({1, 2})};
    const std::vector<ChartPlotGroup> varied_groups{varied};
    // With varyColors a bar group lists one entry per point instead of per series.
    const auto per_point = legend_entries({"bar", {}, varied_groups, {}}, budget);
    ASSERT_EQ(per_point.size(), 2u);
    EXPECT_EQ(per_point[1], (LegendEntry{"2", "#ED7D31"}));
}

}  // namespace
