// Plot groups that share an axis: one scale over all their data, the axis
// drawn once by the first group drawn on it, its category labels once;
// groups on their own axes keep their own scales and sides.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart_fixture.hpp"

namespace {

using namespace chart_test;

// Every series uses these four labels, so groups on one category axis share them.
const std::vector<std::string> CATEGORIES{"a", "b", "c", "d"};

// Columns are coloured "#0000AA" so that columns_of can pick them out of a drawing.
ChartSeries column_series(std::vector<double> values) {
    ChartSeries series = series_of(std::move(values));
    series.categories = CATEGORIES;
    series.color = "#0000AA";
    return series;
}

// The line is coloured "#AA0000" so that lines_in can pick out its segments.
ChartSeries line_series(std::vector<double> values) {
    ChartSeries series = series_of(std::move(values));
    series.categories = CATEGORIES;
    series.color = "#AA0000";
    return series;
}

// A column group and a line group, each on the axis ids given.
Chart combo(std::vector<ChartSeries> columns, std::vector<std::string> column_ids,
            std::vector<double> line, std::vector<std::string> line_ids,
            std::optional<std::string> grouping = std::nullopt) {
    // Axis 1 is a category axis and axis 2 a value axis with major gridlines. The line group has
    // markers off, so it draws only segments.
    Chart chart;
    chart.legend = hidden_legend();
    chart.axisList = {axis_of("1", "category"), axis_of("2", "value")};
    chart.axisList[1].majorGridlines = true;
    ChartPlotGroup bars = group_of("column", std::move(columns), std::move(grouping));
    bars.axisIds = std::move(column_ids);
    ChartPlotGroup lines = group_of("line", {line_series(std::move(line))});
    lines.axisIds = std::move(line_ids);
    lines.marker = false;
    chart.plotGroups = {bars, lines};
    return chart;
}

std::size_t count_of(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<std::size_t>(std::ranges::count(texts, text));
}

// Collects the Rects in the column colour, in drawing order.
std::vector<ChartPrimitive::Rect> columns_of(const Drawing& drawing) {
    std::vector<ChartPrimitive::Rect> out;
    for (const auto& rect : drawing.all<ChartPrimitive::Rect>()) {
        if (rect.fill == "#0000AA") out.push_back(rect);
    }
    return out;
}

// Collects the Lines stroked in the given colour, in drawing order.
std::vector<ChartPrimitive::Line> lines_in(const Drawing& drawing, const std::string& color) {
    std::vector<ChartPrimitive::Line> out;
    for (const auto& line : drawing.all<ChartPrimitive::Line>()) {
        if (line.stroke == color) out.push_back(line);
    }
    return out;
}

// Columns up to 7 and a line of 5 share one scale from 0 to 8. The value labels come first, then
// the four categories, each once.
TEST(SharedAxes, ColumnsAndLineOnOneAxisDrawOneScale) {
    const Drawing drawing = drawn(combo({column_series({4, 6, 5, 7})}, {"1", "2"}, {5, 5, 5, 5},
                                        {"1", "2"}));
    const std::vector<std::string> texts = drawing.texts();
    const std::vector<std::string> expected{"8", "7", "6", "5", "4", "3", "2", "1",
                                            "0", "a", "b", "c", "d"};
    EXPECT_EQ(texts, expected);
    // Nine gridlines, one for each tick from 0 to 8.
    EXPECT_EQ(lines_in(drawing, "#D9D9D9").size(), 9u);  // the gridlines, once
    EXPECT_EQ(lines_in(drawing, "#666666").size(), 2u);  // the two axis lines, once

    // The line's 5 is level with the top of the column of 5.
    const auto columns = columns_of(drawing);
    ASSERT_EQ(columns.size(), 4u);
    const auto segments = lines_in(drawing, "#AA0000");
    ASSERT_EQ(segments.size(), 3u);
    for (const auto& segment : segments) {
        // The four 5s give three segments, each level with the top of column 2, whose value is 5.
        EXPECT_DOUBLE_EQ(segment.y1, columns[2].y);
        EXPECT_DOUBLE_EQ(segment.y2, columns[2].y);
    }
}

TEST(SharedAxes, WhichGroupsShareAScale) {
    struct Case {
        const char* name;
        std::vector<std::string> line_ids;
        std::vector<ChartAxis> more_axes;
        bool shared;
    };
    // Matching ids, ids naming no axis, no ids at all, and an extra value axis beside 1 and 2 all
    // keep one shared scale. Only a separate category and value pair, 3 and 4, splits it.
    const Case cases[] = {
        {"the same ids", {"1", "2"}, {}, true},
        {"ids naming no axis", {"8", "9"}, {}, true},
        {"no ids", {}, {}, true},
        {"two value axes", {"1", "2", "5"}, {axis_of("5", "value")}, true},
        {"a secondary value axis", {"3", "4"}, {axis_of("3", "category"), axis_of("4", "value")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart = combo({column_series({4, 6, 5, 7})}, {"1", "2"}, {5, 5, 5, 5}, c.line_ids);
        for (const ChartAxis& axis : c.more_axes) chart.axisList.push_back(axis);
        const Drawing drawing = drawn(chart);
        const std::vector<std::string> texts = drawing.texts();
        // Index 2 is the column of 5.
        const double column_five = columns_of(drawing)[2].y;
        const double line_five = lines_in(drawing, "#AA0000").front().y1;
        if (c.shared) {
            EXPECT_EQ(count_of(texts, "0"), 1u);
            EXPECT_EQ(count_of(texts, "a"), 1u);
            EXPECT_DOUBLE_EQ(line_five, column_five);
        } else {
            // Two scales, 0 to 8 and 0 to 6, the second on the right, and
            // the other category axis's labels of its own.
            EXPECT_EQ(count_of(texts, "0"), 2u);
            EXPECT_EQ(count_of(texts, "8"), 1u);
            EXPECT_EQ(count_of(texts, "a"), 2u);
            // On a 0 to 6 scale, the line's 5 sits higher than the column of 5 on a 0 to 8 scale,
            // so its y is smaller.
            EXPECT_LT(line_five, column_five);
            const auto labels = drawing.all<ChartPrimitive::Text>();
            const auto columns = columns_of(drawing);
            // Texts right of the last column's right edge show that the second value axis is drawn
            // on the right.
            const double right = columns.back().x + columns.back().width;
            EXPECT_GT(std::ranges::count_if(labels, [&](const auto& t) { return t.x > right; }),
                      0);
        }
    }
}

// The plot's right and bottom edges: where the axis lines end.
std::pair<double, double> plot_corner(const Drawing& drawing) {
    // Starts at 0, so a drawing with no axis-grey lines yields (0, 0).
    double right = 0, bottom = 0;
    for (const auto& line : lines_in(drawing, "#666666")) {
        right = std::max({right, line.x1, line.x2});
        bottom = std::max({bottom, line.y1, line.y2});
    }
    return {right, bottom};
}

TEST(SharedAxes, AHiddenAxisShowsNoLabelsAndKeepsItsScale) {
    // Columns on axes 1/2 (0 to 8), a line of 5 on 3/4 (0 to 6) unless
    // the case says otherwise; the case hides some axes.
    struct Case {
        const char* name;
        std::vector<std::string> line_ids;
        std::vector<std::string> hidden;
        std::size_t categories;  // times each category label is drawn
        std::size_t zeros;       // value scales labelled
    };
    // The line sits on axes 3 and 4 except in the last case, where it sits on 1 and 4. Hiding a
    // category axis that both groups share removes every category label.
    const Case cases[] = {
        {"nothing hidden", {"3", "4"}, {}, 2, 2},
        {"the secondary category axis", {"3", "4"}, {"3"}, 1, 2},
        {"the secondary value axis", {"3", "4"}, {"4"}, 2, 1},
        {"the whole secondary set", {"3", "4"}, {"3", "4"}, 1, 1},
        {"the primary category axis", {"3", "4"}, {"1"}, 1, 2},
        {"the primary value axis", {"3", "4"}, {"2"}, 2, 1},
        {"an axis no group is on", {"3", "4"}, {"9"}, 2, 2},
        {"a category axis both groups are on", {"1", "4"}, {"1"}, 0, 2},
    };
    const auto chart_of = [](const Case& c) {
        Chart chart = combo({column_series({4, 6, 5, 7})}, {"1", "2"}, {5, 5, 5, 5}, c.line_ids);
        // Axes 3 and 9 are category axes and 4 is a value axis. No group uses axis 9.
        for (const char* id : {"3", "9"}) chart.axisList.push_back(axis_of(id, "category"));
        chart.axisList.push_back(axis_of("4", "value"));
        for (ChartAxis& axis : chart.axisList) {
            // An axis is hidden when its id is in the case's list; `*axis.id` dereferences the
            // optional id.
            axis.hidden = std::ranges::find(c.hidden, *axis.id) != c.hidden.end();
        }
        return chart;
    };
    // The corner of the case with nothing hidden is the reference for the room checks below.
    const auto [shown_right, shown_bottom] = plot_corner(drawn(chart_of(cases[0])));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawing drawing = drawn(chart_of(c));
        const std::vector<std::string> texts = drawing.texts();
        for (const std::string& category : CATEGORIES) {
            EXPECT_EQ(count_of(texts, category), c.categories) << category;
        }
        EXPECT_EQ(count_of(texts, "0"), c.zeros);

        // Each group on its own scale, whatever is hidden: the column of 7
        // reaches 7/8 of the plot's height, the line of 5 5/6 of it.
        const auto columns = columns_of(drawing);
        const auto segments = lines_in(drawing, "#AA0000");
        ASSERT_EQ(columns.size(), 4u);
        ASSERT_EQ(segments.size(), 3u);
        const double bottom = columns[3].y + columns[3].height;
        // The column of 7 is 7/8 of the plot, so the full plot height is its height × 8/7.
        const double height = columns[3].height * 8 / 7;
        // A line on axis 4 uses 0 to 6, so its 5 stands 5/6 of the height above the bottom.
        const double line_top = c.line_ids[1] == "4" ? 5.0 / 6 : 5.0 / 8;
        EXPECT_NEAR(bottom - segments[0].y1, line_top * height, 1e-6);

        // Hidden labels leave their room to the plot; those shown stay
        // inside the chart.
        const auto [right, plot_bottom] = plot_corner(drawing);
        // The plot grows right by more than 1 px only when axis 4 is hidden. It grows down only
        // when no category labels are drawn.
        EXPECT_EQ(right > shown_right + 1, std::ranges::find(c.hidden, "4") != c.hidden.end());
        EXPECT_EQ(plot_bottom > shown_bottom + 1, c.categories == 0);
        for (const auto& text : drawing.all<ChartPrimitive::Text>()) {
            // Each text's y plus a quarter of its font size stays within the 288 px height.
            EXPECT_LE(text.y + 0.25 * text.font_size, 288) << text.text;
        }
    }
}

// One scatter group of markers for each series, on x axis 1 and value
// axis 2.
Chart scatter_groups(const std::vector<ChartSeries>& series) {
    // Every group sits on axis 1 for x and axis 2 for values, with the marker style.
    Chart chart;
    chart.legend = hidden_legend();
    chart.axisList = {axis_of("1", "value"), axis_of("2", "value")};
    for (const ChartSeries& one : series) {
        ChartPlotGroup group = group_of("scatter", {one});
        group.axisIds = {"1", "2"};
        group.scatterStyle = "marker";
        chart.plotGroups.push_back(group);
    }
    return chart;
}

TEST(SharedAxes, AHiddenXAxisShowsNoLabels) {
    ChartSeries points = series_of({1, 2});
    points.xValues = std::vector<double>{10, 20};
    Chart chart = scatter_groups({points});
    // The x labels are counted as the centred texts.
    const auto x_labels = [](const Drawing& drawing) {
        std::size_t centred = 0;
        for (const auto& text : drawing.all<ChartPrimitive::Text>()) centred += text.centered;
        return centred;
    };
    const Drawing shown = drawn(chart);
    chart.axisList[0].hidden = true;
    const Drawing hidden = drawn(chart);
    EXPECT_GT(x_labels(shown), 0u);
    EXPECT_EQ(x_labels(hidden), 0u);
    // The value labels stay, and the plot takes the room below.
    EXPECT_EQ(hidden.texts().size(), shown.texts().size() - x_labels(shown));
    EXPECT_GT(plot_corner(hidden).second, plot_corner(shown).second + 1);
}

TEST(SharedAxes, OneRangeOverEveryGroup) {
    struct Case {
        const char* name;
        std::vector<ChartSeries> columns;
        std::optional<std::string> grouping;
        std::vector<double> line;
        std::optional<double> axis_min, axis_max;
        std::string top;
    };
    // A line reaching 12 raises the top label to 14. Stacked totals of 5 to 8 give 9. A maximum of
    // 10 gives exactly 10. A minimum of 20 above a maximum of 10 gives a top of 21.
    const Case cases[] = {
        {"columns reach highest", {column_series({4, 6, 5, 7})}, {}, {5, 5, 5, 5}, {}, {}, "8"},
        {"the line reaches highest", {column_series({4, 6, 5, 7})}, {}, {12, 1, 1, 1}, {}, {},
         "14"},
        {"stacked columns by their totals",
         {column_series({4, 6, 5, 7}), column_series({1, 1, 1, 1})}, "stacked", {5, 5, 5, 5},
         {}, {}, "9"},
        {"the axis maximum, once", {column_series({4, 6, 5, 7})}, {}, {12, 1, 1, 1}, {}, 10.0,
         "10"},
        {"a minimum above the maximum", {column_series({4, 6, 5, 7})}, {}, {5, 5, 5, 5}, 20.0,
         10.0, "21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart = combo(c.columns, {"1", "2"}, c.line, {"1", "2"}, c.grouping);
        chart.axisList[1].min = c.axis_min;
        chart.axisList[1].max = c.axis_max;
        const std::vector<std::string> texts = drawn(chart).texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), c.top);
        // The top label appears once, so the groups draw only one value axis.
        EXPECT_EQ(count_of(texts, c.top), 1u);
    }
}

TEST(SharedAxes, TheFirstGroupDrawnTakesTheAxis) {
    // An empty first group draws nothing, so the columns draw the axis.
    Chart chart = combo({column_series({4, 6, 5, 7})}, {"1", "2"}, {}, {"1", "2"});
    // The line group is emptied and then swapped to the front, so the first group drawn is the
    // column group.
    chart.plotGroups[1].series.clear();
    std::swap(chart.plotGroups[0], chart.plotGroups[1]);
    const std::vector<std::string> texts = drawn(chart).texts();
    EXPECT_EQ(count_of(texts, "0"), 1u);
    EXPECT_EQ(count_of(texts, "a"), 1u);
}

TEST(SharedAxes, GroupsOfDifferentLengthsShareTheSlots) {
    // A group of `count` categories; a stock group has its three series.
    const auto group = [](std::string kind, std::size_t count) {
        std::vector<std::string> categories(CATEGORIES.begin(), CATEGORIES.begin() + count);
        std::vector<ChartSeries> series;
        for (int s = 0; s < (kind == "stock" ? 3 : 1); ++s) {
            ChartSeries one = series_of(std::vector<double>(count, 3.0 + s));
            one.categories = categories;
            one.color = "#0000AA";
            series.push_back(one);
        }
        ChartPlotGroup out = group_of(std::move(kind), std::move(series));
        out.axisIds = {"1", "2"};
        out.marker = false;
        return out;
    };
    struct Case {
        std::string first;
        std::size_t first_count;
        std::string second;
        std::size_t second_count;
    };
    // Groups of 1, 2 or 4 categories on the same axis ids, in either order, with stock, area, line
    // or column kinds.
    const Case cases[] = {
        {"column", 2, "line", 4},  {"line", 4, "column", 2}, {"area", 2, "column", 4},
        {"column", 4, "area", 2},  {"stock", 2, "line", 4},  {"line", 2, "stock", 4},
        {"stock", 4, "column", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " " + std::to_string(c.first_count) + ", " + c.second + " " +
                     std::to_string(c.second_count));
        Chart chart;
        chart.legend = hidden_legend();
        chart.axisList = {axis_of("1", "category"), axis_of("2", "value")};
        chart.plotGroups = {group(c.first, c.first_count), group(c.second, c.second_count)};
        const Drawing drawing = drawn(chart);
        // The four labels, once each, a quarter of the plot apart.
        std::vector<double> centres;
        for (const auto& text : drawing.all<ChartPrimitive::Text>()) {
            // Single-letter alphabetic texts are the category labels. They must appear once each,
            // in the order a to d.
            if (text.text.size() == 1 && std::isalpha(text.text[0])) {
                EXPECT_EQ(text.text, CATEGORIES[centres.size()]);
                centres.push_back(text.x + text.max_width / 2);
            }
        }
        ASSERT_EQ(centres.size(), 4u);
        // All four gaps between label centres must equal the first one.
        const double slot = centres[1] - centres[0];
        for (std::size_t k = 1; k < 4; ++k) EXPECT_NEAR(centres[k] - centres[k - 1], slot, 1e-9);
        // Every mark of the groups stands at the centre of a slot.
        std::vector<double> xs;
        // Gathers the x of every mark: column centres, the endpoints of column-coloured lines
        // (stock marks included) and the Line points of every path.
        for (const auto& rect : columns_of(drawing)) xs.push_back(rect.x + rect.width / 2);
        for (const auto& line : lines_in(drawing, "#0000AA"))
            xs.insert(xs.end(), {line.x1, line.x2});
        for (const auto& path : drawing.all<ChartPrimitive::Path>()) {
            for (const ChartPathCommand& command : path.commands) {
                if (const auto* at = std::get_if<ChartPathCommand::Line>(&command.command)) {
                    xs.push_back(at->x);
                }
            }
        }
        EXPECT_FALSE(xs.empty());
        // Each x must coincide with a label centre to within 1e-9.
        for (const double x : xs) {
            EXPECT_TRUE(std::ranges::any_of(centres, [&](double at) {
                return std::abs(at - x) < 1e-9;
            })) << x;
        }
    }
}

TEST(SharedAxes, ScatterGroupsShareTheirXAxis) {
    ChartSeries near = series_of({1, 2});
    near.xValues = std::vector<double>{1, 2};
    ChartSeries far = series_of({3, 4});
    far.xValues = std::vector<double>{10, 20};
    // Square markers of size 4 draw as equal-sided Rects, which the check below collects.
    for (ChartSeries* s : {&near, &far}) s->marker = ChartMarker{"square", 4, std::nullopt};
    const Chart chart = scatter_groups({near, far});
    const Drawing drawing = drawn(chart);
    // The x labels are the centred texts: one set, reaching past 20.
    std::vector<std::string> x_labels;
    for (const auto& text : drawing.all<ChartPrimitive::Text>()) {
        if (text.centered) x_labels.push_back(text.text);
    }
    ASSERT_FALSE(x_labels.empty());
    for (const std::string& label : x_labels) EXPECT_EQ(count_of(x_labels, label), 1u) << label;
    // The last x label is at least 20, so the one scale covers the far group.
    EXPECT_GE(std::stod(x_labels.back()), 20);
    EXPECT_EQ(lines_in(drawing, "#666666").size(), 2u);  // the two axis lines, once
    // On one x scale the point at 20 lies 19 times as far from the point at
    // 1 as the point at 2 does.
    std::vector<double> xs;
    for (const auto& rect : drawing.all<ChartPrimitive::Rect>()) {
        // Equal-sided Rects are the four markers: the near group's points at x 1 and 2, then the
        // far group's at 10 and 20. On one scale, (20 − 1) / (2 − 1) gives 19.
        if (rect.width == rect.height) xs.push_back(rect.x);
    }
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR((xs[3] - xs[0]) / (xs[1] - xs[0]), 19, 1e-9);
}

}  // namespace
