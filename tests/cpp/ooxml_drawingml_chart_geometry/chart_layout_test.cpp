// The chart entry: rectangle, background, title, plot-group views, axis
// margins, the legend's layout and drawing, and the budgets that cut a
// chart of any size.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart_fixture.hpp"
#include "ooxml_drawingml/chart/geometry/axis_margins.hpp"
#include "ooxml_drawingml/chart/geometry/chart_legend.hpp"
#include "ooxml_drawingml/chart/geometry/plot_group_view.hpp"

namespace {

using namespace chart_test;

TEST(ChartEntry, Background) {
    using Kind = ChartBackground::Kind;
    // Each colour here carries a trailing alpha pair; the stop cases expect every channel, alpha
    // included, averaged across the two stops, e.g. FF and 00 give 7F.
    const std::vector<std::string> red_blue{"FF000080", "#0000FF80"};
    const std::vector<std::string> clear{"FF000000", "0000FF00"};
    const std::vector<std::string> bad{"FF0000", "red"};
    const std::vector<std::string> black_white{"000000", "#FFFFFF"};
    struct Case {
        ChartBackground background;
        std::optional<std::string> expected;
    };
    // Expected results: default and unusable inputs fall back to white, NoFill gives no colour, a
    // two-colour fill missing its first colour takes the second, and a non-hex first colour such
    // as "blue" is returned as is.
    const Case cases[] = {
        {{}, "#FFFFFF"},
        {{Kind::NoFill}, std::nullopt},
        {{Kind::Solid, "red"}, "red"},
        {{Kind::TwoColor, {}, "000000", "#FFFFFF"}, "#7F7F7F"},
        {{Kind::TwoColor, {}, std::nullopt, "00FF00"}, "00FF00"},
        {{Kind::TwoColor, {}, "blue", "00FF00"}, "blue"},
        {{Kind::TwoColor}, "#FFFFFF"},
        {{Kind::Stops, {}, {}, {}, red_blue}, "#7F007F80"},
        {{Kind::Stops, {}, {}, {}, black_white}, "#7F7F7F"},
        {{Kind::Stops, {}, {}, {}, clear}, "#7F007F00"},
        {{Kind::Stops, {}, {}, {}, bad}, "#FFFFFF"},
        {{Kind::Stops}, "#FFFFFF"},
        {{Kind::Other}, "#FFFFFF"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(background_color(cases[i].background), cases[i].expected) << "case " << i;
    }
}

TEST(ChartEntry, RectangleTitleAndPlotFloor) {
    Chart chart;
    chart.title = "Sales";
    // A 40 pt title that the 100 px chart below cannot hold at that size; the font size asserted
    // later is smaller.
    chart.text.sizePt = 40;
    chart.legend = hidden_legend();
    chart.plotGroups = {group_of("column", {series_of({1, 2})})};
    // Zero width: no background, no title, yet a 24 px plot.
    const Drawing thin = drawn(chart, {10, 10, 0, 200});
    EXPECT_EQ(thin.all<ChartPrimitive::Rect>().size(), 2u);  // the two columns
    for (const auto& text : thin.all<ChartPrimitive::Text>()) EXPECT_NE(text.text, "Sales");
    const auto lines = thin.all<ChartPrimitive::Line>();
    ASSERT_FALSE(lines.empty());
    const auto& bottom_axis = lines.back();
    EXPECT_DOUBLE_EQ(bottom_axis.x2 - bottom_axis.x1, 24);

    // A non-finite rectangle is drawn at 0.
    const Drawing nan = drawn(chart, {std::nan(""), 0, 300, 100});
    const auto background = nan.all<ChartPrimitive::Rect>().front();
    // The NaN x is replaced by 0 while the finite width and height are kept.
    EXPECT_EQ(background, (ChartPrimitive::Rect{"#FFFFFF", 0, 0, 300, 100}));
    const auto title = nan.all<ChartPrimitive::Text>().front();
    EXPECT_EQ(title.text, "Sales");
    EXPECT_NEAR(title.font_size, (50 - 21.5) / 1.22, 1e-12);
    EXPECT_EQ(title.font_weight, 600);
    EXPECT_TRUE(title.centered);
    EXPECT_DOUBLE_EQ(title.max_width, 281);

    // A 130-character title is expected to be cut to its first 120 characters.
    chart.title = std::string(130, 'x');
    EXPECT_EQ(drawn(chart).all<ChartPrimitive::Text>().front().text, std::string(120, 'x'));
}

// The budget is consumed by each call, so every call below passes a fresh SeriesBudget; reusing
// one would start from what the last call left.
PlotGroupViews views_of(const Chart& chart, SeriesBudget& budget) {
    const ChartGeometryInput input = chart.input();
    const AxisLookup axes(input.axisList);
    return build_plot_group_views(input, axes, resolve_chart_text_style({}, 400, 10), budget);
}

TEST(ChartEntry, ViewsAndBudgets) {
    Chart chart;
    // Seventy one-series groups yield only 64 views, and the series budget drops by one per kept
    // series, from 1024 to 960.
    for (int g = 0; g < 70; ++g) chart.plotGroups.push_back(group_of("line", {series_of({1})}));
    SeriesBudget budget;
    EXPECT_EQ(views_of(chart, budget).views.size(), 64u);
    EXPECT_EQ(budget.index.series, 1024u - 64);

    // The value budget runs out in the middle of the second series.
    Chart big;
    // The expectations put the value budget at 200000 here: the first series keeps all 150000, the
    // second 50000, the third none, and the category count follows the longest kept series.
    big.plotGroups = {group_of("line", {series_of(std::vector<double>(150000, 1)),
                                        series_of(std::vector<double>(150000, 1)),
                                        series_of({1, 2})})};
    SeriesBudget values;
    const PlotGroupViews views = views_of(big, values);
    const auto& list = views.views.front().series_list();
    EXPECT_EQ(list[0].values().size(), 150000u);
    EXPECT_EQ(list[1].values().size(), 50000u);
    EXPECT_EQ(list[2].values().size(), 0u);
    EXPECT_EQ(views.views.front().categories, 150000u);

    // A repeated value-axis id leaves the group without a value axis.
    Chart repeated;
    // Two axes share id "2", so the value-axis lookup for the group finds no single match, while
    // id "1" still resolves to the Chart's own first axis.
    repeated.axisList = {axis_of("1", "category"), axis_of("2", "value"), axis_of("2", "value")};
    ChartPlotGroup group = group_of("column", {series_of({1})});
    group.axisIds = {"1", "2"};
    repeated.plotGroups = {group};
    SeriesBudget fresh;
    const PlotGroupViews found = views_of(repeated, fresh);
    EXPECT_EQ(found.views.front().value_axis, nullptr);
    EXPECT_EQ(found.views.front().category_axis, &repeated.axisList[0]);
}

TEST(ChartMargins, AxisLabelRoom) {
    Chart chart;
    ChartAxis value = axis_of("2", "value");
    value.max = 100;
    chart.axisList = {axis_of("1", "category"), value};
    ChartPlotGroup columns = group_of("column", {series_of({40, 60})});
    columns.axisIds = {"1", "2"};
    chart.plotGroups = {columns};
    SeriesBudget budget;
    PlotGroupViews views = views_of(chart, budget);
    // Margins for a value axis fixed at 0 to 100 with two columns in a 480 px chart.
    EXPECT_EQ(axis_margins(views.views.front(), 480), (AxisMargins{37.5, 4.6, 4.6, 32.5, 0}));

    // A category label of two lines makes the line factor 2.2.
    chart.plotGroups.front().series.front().categories = {"a\nb", "c"};
    SeriesBudget again;
    views = views_of(chart, again);
    EXPECT_DOUBLE_EQ(axis_margins(views.views.front(), 480).bottom, 22 + 6 + 7 + 9.5);

    // A hidden value axis has no tick labels and no title.
    chart.axisList[1].hidden = true;
    chart.axisList[1].title = "Units";
    SeriesBudget hidden;
    views = views_of(chart, hidden);
    const AxisMargins margins = axis_margins(views.views.front(), 480);
    EXPECT_DOUBLE_EQ(margins.left, 14.1);
    EXPECT_DOUBLE_EQ(margins.top, 4.6);
}

TEST(ChartLegend, WidthsAndWrapping) {
    // At size 10, "iii" measures 15, so 5 px per narrow letter, and the three escaped bytes
    // measure 10, one full font size.
    EXPECT_DOUBLE_EQ(legend_text_width("Revenue", 10, 0), 35.95);
    EXPECT_DOUBLE_EQ(legend_text_width("iii", 10, 0), 15);
    EXPECT_DOUBLE_EQ(legend_text_width("\xE4\xB8\xAD", 10, 0), 10);
    using Lines = std::vector<std::string>;
    // A break after a space keeps the space on the first line; a word wider than the limit is
    // split by characters; empty text gives no lines, and a zero width gives one character per
    // line.
    EXPECT_EQ(wrap_legend_text("alpha beta gamma", 60, 10, 0), (Lines{"alpha beta ", "gamma"}));
    EXPECT_EQ(wrap_legend_text("abcdefgh", 20, 10, 0), (Lines{"abcd", "efgh"}));
    EXPECT_EQ(wrap_legend_text("", 20, 10, 0), Lines{});
    EXPECT_EQ(wrap_legend_text("ab", 0, 10, 0), (Lines{"a", "b"}));
}

// The legend is drawn last, and hiding it leaves the plot's texts as many:
// its texts are the drawing's last ones beyond the count without it.
std::vector<std::string> legend_texts(const Chart& chart) {
    Chart without = chart;
    without.legend = hidden_legend();
    const std::vector<std::string> all = drawn(chart).texts();
    const std::size_t plot_texts = drawn(without).texts().size();
    // The min keeps the slice start within bounds should the chart with a legend yield fewer texts
    // than the one without.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(plot_texts, all.size())), all.end()};
}

TEST(ChartLegend, EntriesAndPlacement) {
    Chart ten;
    ten.plotGroups = {group_of("line", {})};
    for (int i = 0; i < 10; ++i) {
        ten.plotGroups[0].series.push_back(series_of({1}, "S" + std::to_string(i + 1)));
    }
    // Ten named series, but only the first eight entries are expected in the legend.
    EXPECT_EQ(legend_texts(ten),
              (std::vector<std::string>{"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"}));

    Chart stacked;
    stacked.plotGroups = {group_of("column",
                                   {series_of({1}, "A"), series_of({1}, "B"), series_of({1}, "C")},
                                   "stacked")};
    // A stacked column group lists its legend entries in reverse series order by default; the top
    // legend built next with these flags lists them in series order.
    EXPECT_EQ(legend_texts(stacked), (std::vector<std::string>{"C", "B", "A"}));
    stacked.legend = ChartLegend{"top", true, false, {}};
    EXPECT_EQ(legend_texts(stacked), (std::vector<std::string>{"A", "B", "C"}));

    stacked.legend = hidden_legend();
    EXPECT_TRUE(legend_texts(stacked).empty());

    // A right legend is at most a third of the chart wide; a 10 px chart still allows 18.5 px.
    const ChartGeometryInput input = stacked.input();
    const std::vector<LegendEntry> entries{{std::string(80, 'w'), "#000000"}};
    const ChartTextStyle style = resolve_chart_text_style({}, 400, 10);
    ChartGeometryInput right = input;
    right.legend = nullptr;
    EXPECT_DOUBLE_EQ(lay_out_legend(right, entries, style, {0, 0, 300, 300}, 9.5, 24).box->width,
                     100);
    EXPECT_DOUBLE_EQ(lay_out_legend(right, entries, style, {0, 0, 10, 300}, 9.5, 24).box->width,
                     18.5);
    const std::vector<LegendEntry> empty{{"", "#000000"}};
    // An entry with empty text still gives a column legend 15.3 px high.
    const LegendPlacement column = lay_out_legend(right, empty, style, {0, 0, 300, 300}, 9.5, 24);
    EXPECT_DOUBLE_EQ(column.box->height, 15.3);
    ChartLegend bottom{"bottom", true, true, {}};
    right.legend = &bottom;
    // This bottom legend, with its third field true, is expected not to take room from the plot,
    // and its single row of an empty entry is 8.5 px wide.
    const LegendPlacement rows = lay_out_legend(right, empty, style, {0, 0, 300, 300}, 9.5, 24);
    EXPECT_FALSE(rows.takes_room);
    EXPECT_DOUBLE_EQ(rows.box->height, 14);
    EXPECT_DOUBLE_EQ(rows.box->rows.front().width, 8.5);
}

TEST(ChartBudget, LinesWithMarkersStopAtTheBudget) {
    Chart chart;
    chart.plotGroups = {group_of("line", {})};
    std::vector<double> values(195);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<double>(k % 17);
    // 1024 marker lines of 195 varying points emit far more primitives than the budget, so exactly
    // the budget is collected, and a budget of 7 gives exactly 7.
    for (int s = 0; s < 1024; ++s) chart.plotGroups[0].series.push_back(series_of(values));
    EXPECT_EQ(drawn(chart).primitives.size(), CHART_PRIMITIVE_BUDGET);
    EXPECT_EQ(drawn(chart, {0, 0, 480, 288}, 7).primitives.size(), 7u);
}

}  // namespace
