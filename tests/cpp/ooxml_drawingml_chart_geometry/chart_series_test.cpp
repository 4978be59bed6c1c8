// What each chart kind draws: axes, bars, lines, markers, pies, radar,
// scatter, bubbles, stock and surface charts, and the data labels beside
// their points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

#include "chart_fixture.hpp"
#include "ooxml_drawingml/chart/geometry/data_labels.hpp"
#include "ooxml_drawingml/chart/geometry/plot_group_view.hpp"

namespace {

using namespace chart_test;

// Builds a chart of one plot group of the given kind, series and optional grouping, with the
// legend set from hidden_legend; the arguments are taken by value and moved on into group_of.
Chart single(std::string chart_type, std::vector<ChartSeries> series,
             std::optional<std::string> grouping = std::nullopt) {
    Chart chart;
    chart.legend = hidden_legend();
    chart.plotGroups = {group_of(std::move(chart_type), std::move(series), std::move(grouping))};
    return chart;
}

// Counts the Path primitives whose command list has exactly `commands` entries. The tests tell
// marker shapes apart this way: 5 commands for a diamond, 4 for a triangle.
std::size_t count_paths_with(const Drawing& drawing, std::size_t commands) {
    const auto paths = drawing.all<ChartPrimitive::Path>();
    return static_cast<std::size_t>(std::ranges::count_if(
        paths, [&](const auto& path) { return path.commands.size() == commands; }));
}

// The bars of a drawing: every Rect after the background.
std::vector<ChartPrimitive::Rect> bars(const Drawing& drawing) {
    auto rects = drawing.all<ChartPrimitive::Rect>();
    // Drops the first Rect, the background, so the drawing must hold at least one Rect.
    rects.erase(rects.begin());
    return rects;
}

// Covers stacking with a negative value, per-point value overrides, zero-height columns and bars,
// and the order of horizontal bars.
TEST(ChartSeries, BarsAndColumns) {
    // Stacked columns: a negative value hangs below the zero line.
    const Drawing stacked =
        drawn(single("column", {series_of({3}), series_of({-2}), series_of({4})}, "stacked"));
    // All three columns share one category and so one x. The -2 column starts at the bottom of the
    // 3 column, which is the zero line. The 4 column ends where the 3 column starts, so it sits on
    // top. Heights follow the values, giving a ratio of 4/3.
    const auto columns = bars(stacked);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_DOUBLE_EQ(columns[0].x, columns[1].x);
    EXPECT_DOUBLE_EQ(columns[0].y + columns[0].height, columns[1].y);  // zero line
    EXPECT_DOUBLE_EQ(columns[2].y + columns[2].height, columns[0].y);
    EXPECT_NEAR(columns[2].height / columns[0].height, 4.0 / 3, 1e-9);

    // A point value of 9 stands in for the series value at its index.
    ChartSeries overridden = series_of({1, 2});
    // Point 1 replaces the series value 2 with 9, so the second column is 9 times as high as the
    // first column, whose value is 1.
    ChartPoint nine;
    nine.index = 1;
    nine.value = 9;
    overridden.points = std::vector<ChartPoint>{nine};
    const auto moved = bars(drawn(single("column", {overridden})));
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NEAR(moved[1].height / moved[0].height, 9, 1e-9);

    // A zero column is 1 px high; a zero horizontal bar is not drawn.
    EXPECT_DOUBLE_EQ(bars(drawn(single("column", {series_of({0, 1})}))).front().height, 1);
    // Of the values 0 and 1, only the bar for 1 is drawn besides the background.
    EXPECT_EQ(bars(drawn(single("bar", {series_of({0, 1})}))).size(), 1u);

    // Horizontal bars list their first category at the bottom.
    const auto horizontal = bars(drawn(single("bar", {series_of({1, 2})})));
    // The first category has the larger y and so lies lower on screen. Its bar is narrower because
    // 1 < 2.
    EXPECT_GT(horizontal[0].y, horizontal[1].y);
    EXPECT_LT(horizontal[0].width, horizontal[1].width);
}

// Covers the automatic marker cycle, a series drawn with no outline and a missing value, and how a
// very long area series is thinned.
TEST(ChartSeries, LinesMarkersAndAreas) {
    // Three series with automatic markers: diamond, square, triangle.
    const Drawing lines =
        drawn(single("line", {series_of({1, 2}), series_of({2, 3}), series_of({3, 4})}));
    // Each of the three series has two points, giving two markers per shape: two 5-command
    // diamonds, two 4-command triangles and two square Rects.
    EXPECT_EQ(count_paths_with(lines, 5), 2u);  // diamonds: move, 3 lines, close
    EXPECT_EQ(count_paths_with(lines, 4), 2u);  // triangles: move, 2 lines, close
    EXPECT_EQ(bars(lines).size(), 2u);          // squares

    // A line whose outline is off keeps its markers; a missing value dips to 0.
    ChartSeries dotted = series_of({2, std::nan(""), 2});
    // With the first ChartLine field set to true, the outline is off. Each of the three points
    // still gets a circle marker, the NaN point included.
    dotted.line = ChartLine{true, std::nullopt, std::nullopt};
    dotted.marker = ChartMarker{"circle", std::nullopt, std::nullopt};
    const Drawing off = drawn(single("line", {dotted}));
    const auto circles = off.all<ChartPrimitive::Path>();
    ASSERT_EQ(circles.size(), 3u);
    // The middle circle has a larger y than its neighbours, so it sits lower: its missing value is
    // placed at 0, while they are at 2.
    EXPECT_GT(circles[1].y, circles[0].y);
    // No Line carries the series colour, so no connecting line is drawn.
    for (const auto& line : off.all<ChartPrimitive::Line>()) EXPECT_NE(line.stroke, "#4472C4");

    // An area of 10000 categories is drawn with 8192 points.
    const Drawing area = drawn(single("area", {series_of(std::vector<double>(10000, 1))}));
    const auto fills = area.all<ChartPrimitive::Path>();
    ASSERT_EQ(fills.size(), 1u);
    // 2 * 8192 + 1 commands: twice the 8192 drawn points plus one.
    EXPECT_EQ(fills.front().commands.size(), 2 * 8192 + 1u);
}

TEST(ChartSeries, PiesAndDoughnuts) {
    // A pie of 0 and -1 draws no sector paths at all.
    EXPECT_TRUE(drawn(single("pie", {series_of({0, -1})})).all<ChartPrimitive::Path>().empty());

    Chart doughnut = single("doughnut", {series_of({1, 1})});
    const auto sectors = drawn(doughnut).all<ChartPrimitive::Path>();
    ASSERT_EQ(sectors.size(), 2u);
    const auto& first = sectors.front();
    // The sector's box spans the full circle, so its middle is the pie's centre and half its width
    // is the radius.
    const double cx = first.x + first.width / 2, cy = first.y + first.height / 2;
    // Reads a command as a Line. std::get throws if the command holds another kind, which fails
    // the test.
    const auto distance = [&](const ChartPathCommand& command) {
        const auto& at = std::get<ChartPathCommand::Line>(command.command);
        return std::hypot(at.x - cx, at.y - cy);
    };
    const double radius = first.width / 2;
    // The command after the move lies on the outer radius, and the one before the close on half of
    // it. That inner edge is the doughnut's hole.
    EXPECT_NEAR(distance(first.commands[1]), radius, 1e-9);
    EXPECT_NEAR(distance(first.commands[first.commands.size() - 2]), radius / 2, 1e-9);
    EXPECT_EQ(first.fill, "#4472C4");
    EXPECT_EQ(first.stroke, "#FFFFFF");

    // A first slice angle of -90 starts at the left.
    Chart pie = single("pie", {series_of({1, 3})});
    // At -90 the first outer point lies on the box's left edge, level with its centre.
    pie.plotGroups[0].firstSliceAngle = -90;
    const auto slice = drawn(pie).all<ChartPrimitive::Path>().front();
    const auto& start = std::get<ChartPathCommand::Line>(slice.commands[1].command);
    EXPECT_NEAR(start.x, slice.x, 1e-9);
    EXPECT_NEAR(start.y, slice.y + slice.height / 2, 1e-9);
}

TEST(ChartSeries, ExplodedSlicesStayInsideTheChart) {
    // Untitled and without a legend, the pie's frame is 278.5 px high.
    const double full_radius = 0.45 * (288 - 9.5);
    struct Case {
        double explosion;
        double radius;
    };
    // Radius = full / (1 + e/100), with e clamped to 0..400 and NaN read as 0. So 140 gives
    // full/2.4, 25 gives full/1.25, 1000 is read as 400 and gives full/5, and -50 and NaN leave
    // the radius whole.
    const Case cases[] = {
        {140, full_radius / 2.4}, {25, full_radius / 1.25},
        {1000, full_radius / 5},  // taken as 400
        {-50, full_radius},       {std::nan(""), full_radius},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.explosion);
        Chart pie = single("pie", {series_of({1, 2, 3})});
        ChartPoint point;
        point.index = 1;
        // Only point 1 is exploded. The other two slices keep the shared centre.
        point.explosion = c.explosion;
        pie.plotGroups[0].series[0].points = std::vector<ChartPoint>{point};
        const auto slices = drawn(pie).all<ChartPrimitive::Path>();
        ASSERT_EQ(slices.size(), 3u);
        // Every slice shrinks to the same radius. Every outline point stays within x 0..480 and y
        // 9.5..288, even for the moved slice.
        for (const auto& slice : slices) {
            EXPECT_NEAR(slice.width / 2, c.radius, 1e-9);
            for (const ChartPathCommand& command : slice.commands) {
                if (const auto* at = std::get_if<ChartPathCommand::Line>(&command.command)) {
                    EXPECT_GE(at->x, 0);
                    EXPECT_LE(at->x, 480);
                    EXPECT_GE(at->y, 9.5);
                    EXPECT_LE(at->y, 288);
                }
            }
        }
        // The exploded slice moves out by its share of the radius.
        const double moved = std::hypot(slices[1].x - slices[0].x, slices[1].y - slices[0].y);
        // Mirrors the clamp described above: NaN counts as 0, and values are held to the range 0
        // to 400.
        const double share = std::isfinite(c.explosion) ? std::clamp(c.explosion, 0.0, 400.0) : 0;
        EXPECT_NEAR(moved, share / 100 * c.radius, 1e-9);
    }
}

TEST(ChartSeries, RadarScatterAndBubbles) {
    // Two categories: the rings are open chains.
    Chart radar = single("radar", {series_of({1, 2})});
    // With only two categories, each ring is a single edge. Five grey edges appear, one for each
    // tick above 0.
    radar.plotGroups[0].radarStyle = "standard";
    const auto radar_lines = drawn(radar).all<ChartPrimitive::Line>();
    const auto rings = std::ranges::count_if(
        radar_lines, [](const auto& line) { return line.stroke == "#D9D9D9"; });
    EXPECT_EQ(rings, 5);  // one edge for each tick above 0

    // A point without a finite x is skipped; the line joins its neighbours.
    ChartSeries xy = series_of({1, 2, 3});
    // The NaN x drops point 1, leaving points 0 and 2, joined by one Line in the series colour.
    // Markers are off, so only lines are counted.
    xy.xValues = std::vector<double>{1, std::nan(""), 3};
    xy.marker = ChartMarker{"none", std::nullopt, std::nullopt};
    const auto scatter = drawn(single("scatter", {xy})).all<ChartPrimitive::Line>();
    const auto series_lines = std::ranges::count_if(
        scatter, [](const auto& line) { return line.stroke == "#4472C4"; });
    EXPECT_EQ(series_lines, 1);

    ChartSeries sized = series_of({1, 1});
    sized.xValues = std::vector<double>{1, 2};
    // Sizes 4 and 1. By default the size sets the area, so the widths go as the square root,
    // giving a ratio of 1/2. With sizeRepresents "w", the widths follow the sizes, giving 1/4.
    sized.bubbleSizes = std::vector<double>{4, 1};
    Chart bubble = single("bubble", {sized});
    const auto by_area = drawn(bubble).all<ChartPrimitive::Path>();
    ASSERT_EQ(by_area.size(), 2u);
    EXPECT_NEAR(by_area[1].width / by_area[0].width, 0.5, 1e-9);
    bubble.plotGroups[0].sizeRepresents = "w";
    const auto by_width = drawn(bubble).all<ChartPrimitive::Path>();
    EXPECT_NEAR(by_width[1].width / by_width[0].width, 0.25, 1e-9);
    // Changing `sized` here affects only the new chart built below. All-zero sizes draw no
    // bubbles.
    sized.bubbleSizes = std::vector<double>{0, 0};
    EXPECT_TRUE(drawn(single("bubble", {sized})).all<ChartPrimitive::Path>().empty());
}

TEST(ChartSeries, StockAndSurface) {
    // Three series: high-low lines and close ticks only.
    const Drawing stock = drawn(single("stock", {series_of({5}), series_of({1}), series_of({3})}));
    const auto marks = stock.all<ChartPrimitive::Line>();
    ASSERT_GE(marks.size(), 2u);
    const auto& high_low = marks[marks.size() - 2];
    const auto& close = marks.back();
    EXPECT_DOUBLE_EQ(high_low.x1, high_low.x2);
    EXPECT_DOUBLE_EQ(close.x1, high_low.x1);
    EXPECT_DOUBLE_EQ(close.y1, close.y2);
    EXPECT_EQ(bars(stock).size(), 0u);

    // Four series with up-down bars: a rising day is a white body with a grey edge.
    Chart rising =
        single("stock", {series_of({2}), series_of({5}), series_of({1}), series_of({4})});
    // 2, 5, 1, 4 is a rising day only if the series are read as open, high, low and close. Up-down
    // bars then add one body, which has a white fill.
    rising.plotGroups[0].upDownBars = true;
    const auto body = bars(drawn(rising));
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body.front().fill, "#FFFFFF");

    std::vector<ChartSeries> rows;
    // Three rows of 10000 values; row s holds the value s everywhere.
    for (int s = 0; s < 3; ++s) rows.push_back(series_of(std::vector<double>(10000, s)));
    const auto cells = bars(drawn(single("surface", rows)));
    // The cells number 3 × 5461, fewer than the 30000 values.
    EXPECT_EQ(cells.size(), 3 * 5461u);
    // The first cell holds 0 and takes the first band's colour.
    EXPECT_EQ(cells.front().fill, "#264478");
    EXPECT_EQ(cells.back().fill, "#ED7D31");  // 2 on a scale to 2.5: band round(5.6) = 6
}

TEST(ChartSeries, ValueAxis) {
    Chart chart = single("column", {series_of({10, 20})});
    // The value axis is hidden yet asks for gridlines and outward tick marks.
    ChartAxis value = axis_of("2", "value");
    value.hidden = true;
    value.majorGridlines = true;
    value.majorTickMark = "out";
    chart.axisList = {axis_of("1", "category"), value};
    chart.plotGroups[0].axisIds = {"1", "2"};
    const Drawing hidden = drawn(chart);
    // Gridlines stay, labels and tick marks go.
    EXPECT_EQ(hidden.texts(), (std::vector<std::string>{"1", "2"}));
    const auto gridline = [](const auto& line) { return line.stroke == "#D9D9D9"; };
    const auto grid = std::ranges::count_if(hidden.all<ChartPrimitive::Line>(), gridline);
    // Six grey gridlines survive the hiding.
    EXPECT_EQ(grid, 6);

    // The budget spent during the ticks leaves the axis without lines.
    const Drawing cut = drawn(single("column", {series_of({10, 20})}), {0, 0, 480, 288}, 3);
    EXPECT_EQ(cut.primitives.size(), 3u);
    for (const auto& line : cut.all<ChartPrimitive::Line>()) EXPECT_EQ(line.stroke, "#D9D9D9");
}

TEST(ChartSeries, PercentAxisEndsAtOneHundred) {
    ChartAxis value = axis_of("2", "value");
    value.majorUnit = 0.3;  // a unit that does not divide 100 %
    struct Case {
        const char* name;
        std::optional<ChartAxis> axis;
        std::vector<std::string> ticks;
    };
    // The automatic unit labels 100% down to 0% in steps of 20%. A unit of 0.3 labels 90% down to
    // 0% in steps of 30%. In both cases the axis line still reaches 100%.
    const Case cases[] = {
        {"automatic unit", std::nullopt, {"100%", "80%", "60%", "40%", "20%", "0%"}},
        {"the axis's unit", value, {"90%", "60%", "30%", "0%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 30 and 70 stack to exactly 100%.
        Chart chart = single("column", {series_of({30}), series_of({70})}, "percentStacked");
        if (c.axis) {
            chart.axisList = {axis_of("1", "category"), *c.axis};
            chart.plotGroups[0].axisIds = {"1", "2"};
        }
        const Drawing drawing = drawn(chart);
        std::vector<std::string> ticks = drawing.texts();
        ticks.pop_back();  // the category label
        EXPECT_EQ(ticks, c.ticks);
        // The stacked columns reach the top of the plot.
        const auto columns = bars(drawing);
        ASSERT_EQ(columns.size(), 2u);
        const auto lines = drawing.all<ChartPrimitive::Line>();
        const auto value_line = std::ranges::find_if(
            lines, [](const auto& line) { return line.stroke == "#666666" && line.x1 == line.x2; });
        ASSERT_NE(value_line, lines.end());
        EXPECT_NEAR(columns[1].y, value_line->y1, 1e-9);
    }
}

TEST(ChartSeries, HostileNumbersStayBounded) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    // One vector of extreme doubles feeds the values, x values and bubble sizes alike: NaN, both
    // infinities, ±1e308, zero, the smallest subnormal and 3.
    const std::vector<double> wild{std::nan(""), INF, -INF, 1e308, -1e308, 0, 5e-324, 3};
    ChartSeries series = series_of(wild, "wild");
    series.xValues = wild;
    series.bubbleSizes = wild;
    // The categories are an empty string, one with newlines and a leading blank, and one 300
    // characters long.
    series.categories = {"", "a\n\n b", std::string(300, 'x')};
    series.marker = ChartMarker{"star", std::nan(""), std::nullopt};
    series.line = ChartLine{false, std::nullopt, INF};
    ChartPoint far;
    // One point lies far past the series end with an infinite value. The second point keeps its
    // default index. Both have extreme explosions.
    far.index = 1e300;
    far.value = INF;
    far.explosion = std::nan("");
    ChartPoint everywhere;
    everywhere.value = -1e308;
    everywhere.explosion = 1e308;
    series.points = std::vector<ChartPoint>{far, everywhere};
    ChartDataLabels labels;
    // The chained assignment sets all four flags to true.
    labels.showValue = labels.showPercent = labels.showBubbleSize = labels.showLegendKey = true;
    labels.numberFormat = "#,##0.000000000%";
    series.dataLabels = labels;

    ChartAxis value = axis_of("2", "value");
    // The value axis has an infinite minimum, a huge maximum, a subnormal major unit and an
    // infinite log base. The x axis is logarithmic with a subnormal minimum.
    value.min = -INF;
    value.max = 1e308;
    value.majorUnit = 5e-324;
    value.minorUnit = 1e-300;
    value.minorGridlines = true;
    value.logarithmicBase = INF;
    ChartAxis x = axis_of("1", "value");
    x.logarithmicBase = 10;
    x.min = 5e-324;
    // Each kind is drawn with four copies of the series, so kinds that need several series, such
    // as stock, get them.
    for (const char* kind : {"column", "bar", "line", "area", "pie", "doughnut", "radar",
                             "scatter", "bubble", "stock", "surface"}) {
        SCOPED_TRACE(kind);
        Chart chart = single(kind, {series, series, series, series});
        chart.legend.reset();
        chart.title = std::string(200, 't');
        chart.text.sizePt = 1e308;
        chart.text.spacingPt = -INF;
        chart.axisList = {x, value};
        ChartPlotGroup& group = chart.plotGroups[0];
        group.axisIds = {"1", "2"};
        group.gapWidth = std::nan("");
        group.overlap = -INF;
        group.holeSize = INF;
        group.firstSliceAngle = 1e308;
        group.bubbleScale = std::nan("");
        // Three frames are tried: the usual 480 by 288, one with huge, negative and inverted
        // extents, and one of infinite width and NaN height.
        for (const ChartRect rect : {ChartRect{0, 0, 480, 288}, ChartRect{-1e12, 1e12, -5, 1e300},
                                     ChartRect{0, 0, INF, std::nan("")}}) {
            const Drawing drawing = drawn(chart, rect);
            // Whatever the input, the primitives stay within CHART_PRIMITIVE_BUDGET and no text
            // exceeds 120 characters. This holds even for the 200-character title and the
            // 300-character category.
            EXPECT_LE(drawing.primitives.size(), CHART_PRIMITIVE_BUDGET);
            for (const auto& text : drawing.all<ChartPrimitive::Text>()) {
                EXPECT_LE(text.text.size(), 120u);
            }
        }
    }
}

// How many primitives draw in the colour: fills, strokes and text colours.
std::size_t painted_in(const Drawing& drawing, std::string_view color) {
    std::size_t count = 0;
    for (const ChartPrimitive& primitive : drawing.primitives) {
        // if constexpr picks the colour field for each alternative: stroke for Line, color for
        // Text and fill for every other kind. Every other alternative must therefore have a fill
        // member for this to compile.
        std::visit(
            [&](const auto& kind) {
                using Kind = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<Kind, ChartPrimitive::Line>) {
                    // The bool comparison adds 0 or 1.
                    count += kind.stroke == color;
                } else if constexpr (std::is_same_v<Kind, ChartPrimitive::Text>) {
                    count += kind.color == color;
                } else {
                    count += kind.fill == color;
                }
            },
            primitive.kind);
    }
    return count;
}

TEST(ChartSeries, ColourlessSeriesTakeTheirChartWidePosition) {
    // A column group of one series, then a group of another kind whose one
    // series has no colour either: it is the chart's second series, drawn
    // and listed in the second palette entry; its label key too.
    ChartDataLabels keyed;
    keyed.showValue = true;
    keyed.showLegendKey = true;
    // Unlike single, this chart leaves the legend as built, so legend swatches take part in the
    // colour counts.
    for (const char* kind : {"line", "area", "scatter", "bubble", "radar"}) {
        SCOPED_TRACE(kind);
        ChartSeries second = series_of({2, 3});
        second.xValues = std::vector<double>{1, 2};
        second.bubbleSizes = std::vector<double>{1, 2};
        second.dataLabels = keyed;
        Chart chart;
        chart.plotGroups = {group_of("column", {series_of({1, 2})}), group_of(kind, {second})};
        const Drawing drawing = drawn(chart);
        // Two columns and the first legend swatch.
        EXPECT_EQ(painted_in(drawing, "#4472C4"), 3u);
        EXPECT_GE(painted_in(drawing, "#ED7D31"), 4u);  // marks, two keys, the swatch
        const auto rects = drawing.all<ChartPrimitive::Rect>();
        // The last Rect is the second legend swatch.
        EXPECT_EQ(rects.back().fill, "#ED7D31");
        for (const auto& rect : rects) {
            // Rects of 7 by 7 are the data-label keys, and each must use the second series'
            // colour.
            if (rect.width == 7 && rect.height == 7) {
                EXPECT_EQ(rect.fill, "#ED7D31");
            }
        }
    }

    // The automatic markers still cycle within the group: the line's first
    // series is a diamond, in the colour of its place in the chart.
    Chart combo;
    combo.legend = hidden_legend();
    combo.plotGroups = {group_of("column", {series_of({1, 2})}),
                        group_of("line", {series_of({2, 3})})};
    const auto markers = drawn(combo).all<ChartPrimitive::Path>();
    ASSERT_EQ(markers.size(), 2u);
    for (const auto& marker : markers) {
        // Five commands mean each marker is a diamond, the first shape of the cycle, even though
        // the series is the chart's second.
        EXPECT_EQ(marker.commands.size(), 5u);
        EXPECT_EQ(marker.fill, "#ED7D31");
    }
}

// One view over a chart the test keeps.
struct LabelledView {
    // Members are built in declaration order, so chart and budget exist before the constructor
    // body builds views from them. All three live together.
    Chart chart;
    SeriesBudget budget;
    PlotGroupViews views;

    explicit LabelledView(ChartSeries series) : chart(single("line", {std::move(series)})) {
        const ChartGeometryInput input = chart.input();
        const AxisLookup axes(input.axisList);
        // Builds the views for the one line group from the chart's input, its axes and a text
        // style resolved from an empty style.
        views = build_plot_group_views(input, axes, resolve_chart_text_style({}, 400, 10), budget);
    }
    // Draws the label of one point of series 0 in the first view into a collecting sink, placed by
    // the fixed {100, 50, 48, false}. total is the sum used for percentages. The collected
    // primitives come back as a Drawing.
    Drawing label(std::uint64_t point, double total) const {
        CollectingSink sink;
        draw_data_label(sink, views.views.front(), 0, point, 0, {100, 50, 48, false}, total);
        return {std::move(sink.primitives)};
    }
};

TEST(ChartDataLabels, Texts) {
    ChartDataLabels value_only;
    value_only.showValue = true;
    ChartDataLabels value_and_category = value_only;
    value_and_category.showCategoryName = true;
    ChartDataLabels percent;
    percent.showPercent = true;
    ChartDataLabels none;
    none.showValue = false;
    ChartDataLabels name_only;
    name_only.showSeriesName = true;
    struct Case {
        std::vector<double> values;
        ChartDataLabels labels;
        std::uint64_t point;
        double total;
        std::vector<std::string> texts;
    };
    // 1234.7 shows as "1235", 0.26 as "0.3" and 3.004 as "3". With the category name on, the
    // category and value are joined by ", ". A percent of total 0 reads "0%", while 5 of 20 reads
    // "25%". With the value off, or only the series name on, no text is drawn.
    const Case cases[] = {
        {{1234.7}, value_only, 0, 0, {"1235"}},
        {{0.26}, value_only, 0, 0, {"0.3"}},
        {{3.004}, value_only, 0, 0, {"3"}},
        {{5, 6}, value_and_category, 0, 0, {"Q1, 5"}},
        {{5}, percent, 0, 0, {"0%"}},
        {{5}, percent, 0, 20, {"25%"}},
        {{5}, none, 0, 0, {}},
        {{5}, name_only, 0, 0, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ChartSeries series = series_of(cases[i].values);
        series.categories = {"Q1"};
        series.dataLabels = cases[i].labels;
        // Each case builds its own view, since the view owns its chart.
        const LabelledView view(series);
        EXPECT_EQ(view.label(cases[i].point, cases[i].total).texts(), cases[i].texts)
            << "case " << i;
    }
}

TEST(ChartDataLabels, PointLabelsLinesAndKeys) {
    ChartSeries series = series_of({5});
    ChartDataLabels labels;
    labels.showValue = true;
    labels.showLegendKey = true;
    ChartPointLabel custom;
    custom.index = 0;
    // The VALUE field yields 5, and the newline splits the text into two lines. Each line is
    // trimmed, giving "5 units" and "b".
    custom.runs = std::vector<ChartLabelRun>{ChartFieldRun{"VALUE"}, ChartTextRun{" units\n  b  "}};
    labels.points = std::vector<ChartPointLabel>{custom};
    series.dataLabels = labels;
    const LabelledView view(series);
    const Drawing drawing = view.label(0, 0);
    EXPECT_EQ(drawing.texts(), (std::vector<std::string>{"5 units", "b"}));
    const auto key = drawing.all<ChartPrimitive::Rect>();
    ASSERT_EQ(key.size(), 1u);
    // The legend key is a 7 by 7 Rect at 90, 43 in the series colour.
    EXPECT_EQ(key.front(), (ChartPrimitive::Rect{"#4472C4", 90, 43, 7, 7}));
    const auto lines = drawing.all<ChartPrimitive::Text>();
    // The two lines sit 6 px above and below y 50, 12 px apart.
    EXPECT_DOUBLE_EQ(lines[0].y, 50 - 6);
    EXPECT_DOUBLE_EQ(lines[1].y, 50 + 6);
}

}  // namespace
