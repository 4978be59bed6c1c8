// Labels that keep clear of each other and of the chart's edges: value
// units spaced for a short axis, category labels thinned, radar labels as
// wide as their text; groups running two ways on one set of axes drawing
// their scales on opposite edges; horizontal bars in series order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chart_fixture.hpp"
#include "ooxml_drawingml/chart/geometry/chart_text.hpp"

namespace {

using namespace chart_test;

// Where a label's text stands on the page: its estimated width, one font
// size high above and around its baseline.
struct TextBox {
    std::string text;
    double left, top, right, bottom;
};

TextBox box_of(const ChartPrimitive::Text& text) {
    const double width = simple_text_width(text.text, text.font_size, text.letter_spacing);
    const double left = text.centered ? text.x + (text.max_width - width) / 2 : text.x;
    return {text.text, left, text.y - 0.8 * text.font_size, left + width,
            text.y + 0.2 * text.font_size};
}

std::vector<TextBox> text_boxes(const Drawing& drawing) {
    std::vector<TextBox> boxes;
    for (const auto& text : drawing.all<ChartPrimitive::Text>()) boxes.push_back(box_of(text));
    return boxes;
}

// Every pair of labels that overlap, named.
std::vector<std::string> overlaps(const std::vector<TextBox>& boxes) {
    std::vector<std::string> found;
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            const TextBox& p = boxes[a];
            const TextBox& q = boxes[b];
            if (p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom) {
                found.push_back(p.text + " / " + q.text);
            }
        }
    }
    return found;
}

std::vector<std::string> outside(const std::vector<TextBox>& boxes, const ChartRect& rect) {
    std::vector<std::string> found;
    for (const TextBox& box : boxes) {
        if (box.left < rect.x || box.right > rect.x + rect.width || box.top < rect.y ||
            box.bottom > rect.y + rect.height) {
            found.push_back(box.text);
        }
    }
    return found;
}

ChartSeries named(std::vector<double> values, std::vector<std::string> categories, std::string name,
                  std::string color = {}) {
    ChartSeries series = series_of(std::move(values), std::move(name));
    series.categories = std::move(categories);
    series.color = std::move(color);
    return series;
}

TEST(LabelRoom, SmallChartsKeepTheirLabelsApart) {
    const std::vector<std::string> four{"Category 1", "Category 2", "Category 3", "Category 4"};
    const std::vector<std::string> dates{"1/5/2002", "1/6/2002", "1/7/2002", "1/8/2002",
                                         "1/9/2002"};
    struct Case {
        const char* name;
        Chart chart;
        ChartRect rect;
        std::size_t least_labels;
    };
    std::vector<Case> cases;
    {
        // Column labels about 60 px wide in slots of about 40.
        Chart chart;
        chart.text.sizePt = 9;
        chart.plotGroups = {group_of("column", {named({4.3, 2.5, 3.5, 4.5}, four, "Series 1"),
                                                named({2.4, 4.4, 1.8, 2.8}, four, "Series 2"),
                                                named({2, 2, 3, 5}, four, "Series 3")})};
        cases.push_back({"a 276 x 161 column chart", chart, {0, 0, 276, 161}, 3});
    }
    {
        // Seven eleven-digit values on an axis about 60 px high.
        Chart chart;
        chart.plotGroups = {group_of(
            "column", {named({21000000000, 34000000000, 52000000000}, {"a", "b", "c"}, "S")})};
        cases.push_back({"eleven-digit values on a short axis", chart, {0, 0, 263, 114}, 3});
    }
    {
        // A line's labels thinned as the columns' are.
        Chart chart;
        chart.text.sizePt = 9;
        chart.legend = hidden_legend();
        chart.plotGroups = {group_of("line", {named({1, 2, 3, 4}, four, "S")})};
        cases.push_back({"a narrow line chart", chart, {0, 0, 180, 160}, 2});
    }
    {
        // Date labels about 40 px wide round a radar 125 px across.
        Chart chart;
        chart.plotGroups = {group_of(
            "radar", {named({1, 3, 2, 4, 2}, dates, "S1"), named({2, 2, 3, 1, 4}, dates, "S2")})};
        chart.plotGroups[0].radarStyle = "marker";
        // Beside a legend on the right, every third date: two, and the
        // legend's two entries.
        cases.push_back({"a 125 x 124 radar", chart, {0, 0, 125, 124}, 4});
        chart.legend = ChartLegend{.position = "bottom"};
        cases.push_back({"a 125 x 124 radar, legend below", chart, {0, 0, 125, 124}, 7});
        chart.legend = ChartLegend{.position = "right"};
        cases.push_back({"a 125 x 124 radar, legend right", chart, {0, 0, 125, 124}, 4});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TextBox> boxes = text_boxes(drawn(c.chart, c.rect));
        EXPECT_GE(boxes.size(), c.least_labels);
        EXPECT_EQ(overlaps(boxes), std::vector<std::string>{});
        EXPECT_EQ(outside(boxes, c.rect), std::vector<std::string>{});
    }
}

// A radar's spokes: the lines from its centre, in the axis colour.
std::vector<ChartPrimitive::Line> spokes_of(const Drawing& drawing) {
    std::vector<ChartPrimitive::Line> out;
    for (const auto& line : drawing.all<ChartPrimitive::Line>()) {
        if (line.stroke == "#666666") out.push_back(line);
    }
    return out;
}

double spoke_length(const ChartPrimitive::Line& spoke) {
    return std::hypot(spoke.x2 - spoke.x1, spoke.y2 - spoke.y1);
}

// The same chart with every category label empty: the radar as it stands
// without labels.
Chart unlabelled(Chart chart) {
    for (ChartPlotGroup& group : chart.plotGroups) {
        for (ChartSeries& series : group.series) {
            for (std::string& category : series.categories) category.clear();
        }
    }
    return chart;
}

TEST(LabelRoom, ASmallRadarKeepsHalfItsRadius) {
    const std::vector<std::string> dates{"1/5/2002", "1/6/2002", "1/7/2002", "1/8/2002",
                                         "1/9/2002"};
    Chart chart;
    chart.plotGroups = {group_of(
        "radar", {named({1, 3, 2, 4, 2}, dates, "S1"), named({2, 2, 3, 1, 4}, dates, "S2")})};
    chart.plotGroups[0].radarStyle = "marker";
    const ChartRect rect{0, 0, 125, 124};
    struct Case {
        const char* name;
        std::optional<ChartLegend> legend;
    };
    const Case cases[] = {
        {"legend right", ChartLegend{.position = "right"}},
        {"legend below", ChartLegend{.position = "bottom"}},
        {"legend left", ChartLegend{.position = "left"}},
        {"no legend", hidden_legend()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart.legend = c.legend;
        const Drawing drawing = drawn(chart, rect);
        const double bare = spoke_length(spokes_of(drawn(unlabelled(chart), rect)).front());
        const auto spokes = spokes_of(drawing);
        ASSERT_EQ(spokes.size(), 5u);
        EXPECT_GE(spoke_length(spokes.front()), bare / 2 - 1e-9);

        std::vector<TextBox> labels;
        std::vector<std::size_t> shown;
        for (const auto& text : drawing.all<ChartPrimitive::Text>()) {
            const auto date = std::ranges::find(dates, text.text);
            if (date == dates.end()) continue;
            labels.push_back(box_of(text));
            shown.push_back(static_cast<std::size_t>(date - dates.begin()));
        }
        EXPECT_EQ(overlaps(labels), std::vector<std::string>{});
        EXPECT_EQ(outside(labels, rect), std::vector<std::string>{});
        // Every n-th date from the first, or all of them.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), 0u);
        const std::size_t stride = shown.size() > 1 ? shown[1] : dates.size();
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], i * stride);
        EXPECT_EQ(shown.size(), (dates.size() + stride - 1) / stride);
    }
}

TEST(LabelRoom, ARadarWhoseLabelsCannotFitDropsThem) {
    // Labels wider than the whole chart: none is drawn, and the radar
    // stands as it would without labels.
    const std::vector<std::string> wide(3, std::string(100, 'w'));
    Chart chart;
    chart.legend = hidden_legend();
    chart.plotGroups = {group_of("radar", {named({1, 2, 3}, wide, "S")})};
    const ChartRect rect{0, 0, 300, 200};
    const Drawing drawing = drawn(chart, rect);
    EXPECT_EQ(drawing.texts(), std::vector<std::string>{});
    const auto spokes = spokes_of(drawing);
    const auto bare = spokes_of(drawn(unlabelled(chart), rect));
    ASSERT_EQ(spokes.size(), 3u);
    ASSERT_EQ(bare.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(spokes[k], bare[k]);
}

TEST(LabelRoom, ThinnedLabelsStartWithTheFirst) {
    Chart chart;
    chart.text.sizePt = 9;
    chart.legend = hidden_legend();
    std::vector<std::string> categories;
    for (int k = 1; k <= 9; ++k) categories.push_back("Quarter " + std::to_string(k));
    chart.plotGroups = {group_of("column", {named(std::vector<double>(9, 3), categories, "S")})};
    std::vector<std::string> shown;
    for (const std::string& text : drawn(chart, {0, 0, 300, 200}).texts()) {
        if (text.starts_with("Quarter")) shown.push_back(text);
    }
    // Every third category: the first, and none of its neighbours.
    EXPECT_EQ(shown, (std::vector<std::string>{"Quarter 1", "Quarter 4", "Quarter 7"}));
}

TEST(LabelRoom, AShortValueAxisTakesALargerUnit) {
    Chart chart;
    chart.legend = hidden_legend();
    chart.plotGroups = {group_of("column", {named({21, 34, 52}, {"a", "b", "c"}, "S")})};
    const auto values = [&](double height) {
        std::vector<std::string> out;
        for (const std::string& text : drawn(chart, {0, 0, 300, height}).texts()) {
            if (std::isdigit(static_cast<unsigned char>(text.front()))) out.push_back(text);
        }
        return out;
    };
    // Tall enough: the unit of the range, 10; short: 20; shorter still: 50.
    EXPECT_EQ(values(300), (std::vector<std::string>{"60", "50", "40", "30", "20", "10", "0"}));
    EXPECT_EQ(values(100), (std::vector<std::string>{"60", "40", "20", "0"}));
    EXPECT_EQ(values(70), (std::vector<std::string>{"100", "50", "0"}));
}

// A horizontal bar group and a line group on the same axes, bars first or
// the line first.
Chart bars_and_line(bool bars_first) {
    const std::vector<std::string> four{"North", "South", "East", "West"};
    Chart chart;
    chart.legend = hidden_legend();
    chart.axisList = {axis_of("1", "category"), axis_of("2", "value")};
    ChartPlotGroup bars = group_of("bar", {named({40, 80, 120, 160}, four, "B", "#0000AA")});
    ChartPlotGroup line = group_of("line", {named({1, 2, 3, 4}, four, "L", "#AA0000")});
    line.marker = false;
    bars.axisIds = line.axisIds = {"1", "2"};
    chart.plotGroups = bars_first ? std::vector{bars, line} : std::vector{line, bars};
    return chart;
}

TEST(LabelRoom, TwoDirectionsOnOneAxisSetUseOppositeEdges) {
    for (const bool bars_first : {true, false}) {
        SCOPED_TRACE(bars_first ? "bars first" : "line first");
        const Drawing drawing = drawn(bars_and_line(bars_first));
        const std::vector<TextBox> boxes = text_boxes(drawing);
        EXPECT_EQ(overlaps(boxes), std::vector<std::string>{});

        std::vector<ChartPrimitive::Rect> bars;
        for (const auto& rect : drawing.all<ChartPrimitive::Rect>()) {
            if (rect.fill == "#0000AA") bars.push_back(rect);
        }
        std::vector<ChartPrimitive::Line> segments;
        for (const auto& line : drawing.all<ChartPrimitive::Line>()) {
            if (line.stroke == "#AA0000") segments.push_back(line);
        }
        ASSERT_EQ(bars.size(), 4u);
        ASSERT_EQ(segments.size(), 3u);
        // The plot: the bars start at its left edge; the line's points sit
        // mid-slot across it.
        const double plot_left = bars.front().x;
        const double slot = segments[1].x1 - segments[0].x1;
        const double plot_right = segments.back().x2 + slot / 2;
        double plot_top = bars.front().y, plot_bottom = 0;
        for (const auto& bar : bars) {
            plot_top = std::min(plot_top, bar.y);
            plot_bottom = std::max(plot_bottom, bar.y + bar.height);
        }

        // Each scale's labels on its own edges: the line's, first drawn or
        // not, on theirs; the bars' on theirs.
        const auto find = [&](const std::string& text) {
            const auto it = std::ranges::find(boxes, text, &TextBox::text);
            EXPECT_NE(it, boxes.end()) << text;
            return it == boxes.end() ? TextBox{} : *it;
        };
        const bool line_on_far_edges = bars_first;
        // The bars' scale runs 0 to 180 across; the line's 0 to 5 up.
        const TextBox bar_top = find("180");
        const TextBox line_top = find("5");
        // The bars' category labels are not centred; the line's are.
        TextBox bar_category{};
        for (const auto& text : drawing.all<ChartPrimitive::Text>()) {
            if (text.text == "North" && !text.centered) bar_category = box_of(text);
        }
        EXPECT_EQ(bar_category.text, "North");
        if (line_on_far_edges) {
            EXPECT_GE(line_top.left, plot_right);  // the line's values on the right
            EXPECT_LE(bar_category.right, plot_left);
            EXPECT_GT(bar_top.top, plot_bottom);
        } else {
            EXPECT_LE(line_top.right, plot_left);
            EXPECT_GE(bar_category.left, plot_right);  // the bars' categories on the right
            EXPECT_LT(bar_top.bottom, plot_top);       // the bars' values on top
        }

        // Bar lengths and line heights each by their own scale, read off
        // their labels: a value label is centred on its tick across, and
        // stands a quarter of its size below it up the axis.
        std::vector<TextBox> zeros;
        for (const TextBox& box : boxes) {
            if (box.text == "0") zeros.push_back(box);
        }
        ASSERT_EQ(zeros.size(), 2u);
        const auto centre = [](const TextBox& box) { return (box.left + box.right) / 2; };
        const auto tick_y = [](const TextBox& box) { return box.bottom - 0.45 * 10; };
        const TextBox& bar_zero = zeros[0].top == bar_top.top ? zeros[0] : zeros[1];
        const TextBox& line_zero = zeros[0].top == bar_top.top ? zeros[1] : zeros[0];
        const double per_bar_unit = (centre(bar_top) - centre(bar_zero)) / 180;
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(bars[k].width, 40.0 * static_cast<double>(k + 1) * per_bar_unit, 1);
        }
        const double per_line_unit = (tick_y(line_zero) - tick_y(line_top)) / 5;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(tick_y(line_zero) - segments[k].y1,
                        static_cast<double>(k + 1) * per_line_unit, 1);
        }
    }
}

TEST(LabelRoom, HorizontalBarsStandInSeriesOrderFromTheAxis) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed category axis" : "category axis");
        Chart chart;
        chart.legend = hidden_legend();
        chart.axisList = {axis_of("1", "category"), axis_of("2", "value")};
        chart.axisList[0].reversed = reversed;
        ChartPlotGroup bars = group_of("bar", {named({3, 4}, {"a", "b"}, "first", "#000001"),
                                               named({5, 6}, {"a", "b"}, "second", "#000002")});
        bars.axisIds = {"1", "2"};
        chart.plotGroups = {bars};
        std::vector<ChartPrimitive::Rect> first, second;
        for (const auto& rect : drawn(chart).all<ChartPrimitive::Rect>()) {
            if (rect.fill == "#000001") first.push_back(rect);
            if (rect.fill == "#000002") second.push_back(rect);
        }
        ASSERT_EQ(first.size(), 2u);
        ASSERT_EQ(second.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            // As the first category stands nearest the axis's origin (the
            // bottom, or the top when reversed), so does the first series.
            if (reversed) {
                EXPECT_LT(first[k].y, second[k].y);
            } else {
                EXPECT_GT(first[k].y, second[k].y);
            }
        }
    }
}

}  // namespace
