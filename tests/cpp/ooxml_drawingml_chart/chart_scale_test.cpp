// Colours resolved for charts, text styles, point lookup, value ranges under
// each grouping, units, logarithmic scales, ticks and coordinates.

#include <gtest/gtest.h>

#include <cmath>

#include "ooxml_drawingml/chart/scale/chart_colors.hpp"
#include "ooxml_drawingml/chart/scale/value_scale.hpp"

namespace {

using namespace ooxml_drawingml::chart;
using ooxml_drawingml::ColorValue;

// A colour that names only a theme slot, with no tint, shade or luminance changes.
ColorValue theme(std::string name) {
    ColorValue color;
    color.themeColor = std::move(name);
    return color;
}

// Shade BF and tint 99 on accent1 give #335593 and #8FAADC. A lower-case rgb comes back
// upper-case, and an eight-digit rgb gives nothing. Modulation 0.75 gives #2F5597, while offset 0
// with modulation -1 leaves accent1 as it is.
TEST(ChartColors, Resolution) {
    ColorValue shaded = theme("accent1");
    shaded.themeShade = "BF";
    ColorValue tinted = theme("accent1");
    tinted.themeTint = "99";
    ColorValue rgb;
    rgb.rgb = "#4472c4";
    ColorValue long_rgb;
    long_rgb.rgb = "4472C4FF";
    ColorValue no_offset = theme("accent1");
    no_offset.luminanceOffset = 0;
    no_offset.luminanceModulation = -1;
    ColorValue darker = theme("accent1");
    darker.luminanceModulation = 0.75;
    struct Case {
        std::optional<ColorValue> color;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {shaded, "#335593"},      {tinted, "#8FAADC"},          {rgb, "#4472C4"},
        {long_rgb, std::nullopt}, {theme("bg1"), "#000000"},    {no_offset, "#4472C4"},
        {darker, "#2F5597"},      {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve_drawing_color(c.color), c.expected);
    EXPECT_EQ(default_series_color(9), "#ED7D31");
    // The two hex digits are read as a share of 255, so "+FF" is 1, and three digits are rejected.
    EXPECT_EQ(parse_hex_byte_fraction("+FF"), 1);
    EXPECT_FALSE(parse_hex_byte_fraction("100"));
    // Unlike resolve_drawing_color, the list takes an alpha byte: 0x80 gives 128. One unreadable
    // entry fails the whole list.
    EXPECT_EQ(hex_color_list({"#FF0000", "00FF0080"}),
              (std::vector<Rgba>{{255, 0, 0, 255}, {0, 255, 0, 128}}));
    EXPECT_FALSE(hex_color_list({"#FF0000", "red"}));
}

// Size 400 pt gives 400 px unchanged. An empty font falls back to "Calibri, sans-serif", and a
// colour without '#' gets one. With bold unset, the weight is the 600 passed in; bold false gives
// 400, and size 0 takes the 13 passed in.
TEST(ChartColors, TextStyles) {
    ChartTextProperties properties;
    properties.sizePt = 400;
    properties.font = "";
    properties.color = "FF0000";
    const ChartTextStyle style = resolve_chart_text_style(properties, 600, 13);
    EXPECT_EQ(style.sizePx, 400);
    EXPECT_EQ(style.family, "Calibri, sans-serif");
    EXPECT_EQ(style.color, "#FF0000");
    EXPECT_EQ(style.weight, 600);
    properties.sizePt = 0;
    properties.bold = false;
    EXPECT_EQ(resolve_chart_text_style(properties, 600, 13).sizePx, 13);
    EXPECT_EQ(resolve_chart_text_style(properties, 600, 13).weight, 400);
    ChartTextProperties chart_wide;
    chart_wide.italic = true;
    chart_wide.font = "Arial";
    ChartTextProperties own;
    own.font = "Cambria";
    // The element's own font wins, italic comes from the chart-wide properties, and with no size
    // in either, the size is 10.
    const ChartTextStyle merged = element_text_style(&own, &chart_wide);
    EXPECT_EQ(merged.family, "Cambria");
    EXPECT_TRUE(merged.italic);
    EXPECT_EQ(merged.sizePx, 10);
}

TEST(ChartColors, FontFamilies) {
    // Theme references become the default theme's typefaces; names pass as
    // written; a reference naming nothing known still gives a family.
    struct Case {
        std::optional<std::string> font;
        std::string family;
    };
    const Case cases[] = {
        {"+mn-lt", "Calibri"},        {"+mj-lt", "Calibri Light"},
        {"+MJ-EA", "Calibri Light"},  {"Arial", "Arial"},
        {"", "Calibri, sans-serif"},  {std::nullopt, "Calibri, sans-serif"},
        {"+", "Calibri"},             {"++", "Calibri"},
        {"+xx-yy", "Calibri"},        {"+minorEastAsia", "Calibri"},
        {"Font+mn-lt", "Font+mn-lt"},
    };
    for (const Case& c : cases) {
        ChartTextProperties properties;
        properties.font = c.font;
        EXPECT_EQ(resolve_chart_text_style(properties, 400, 10).family, c.family)
            << c.font.value_or("(none)");
    }
}

// The fixed series colour shows when series_color_for falls back from a point to its series.
ChartSeries series_of(std::vector<double> values) {
    ChartSeries series;
    series.values = std::move(values);
    series.color = "#123456";
    return series;
}

// The indexes live through the range call, since PlotView only holds pointers to them and to the
// group.
ValueScale range_of(const std::vector<ChartSeries>& series, std::optional<std::string> grouping,
                    const ChartAxis* axis = nullptr) {
    ChartBudget budget;
    const auto indexes = index_series_list(series, budget);
    ChartPlotGroup group;
    group.grouping = std::move(grouping);
    PlotView plot;
    plot.series = &indexes;
    plot.group = &group;
    plot.value_axis = axis;
    return grouped_value_range(plot);
}

TEST(ValueScales, Ranges) {
    struct Case {
        std::vector<std::vector<double>> values;
        std::optional<std::string> grouping;
        double min, max, unit;
        bool percent = false;
    };
    const Case cases[] = {
        {{}, std::nullopt, 0, 1.2000000000000002, 0.2},
        {{{3, 7}}, std::nullopt, 0, 8, 1},
        {{{5, 2}, {-3, 0}}, "stacked", -4, 6, 1},
        // Shares end at 100 % and -100 %, with no room padded past them.
        {{{30}, {70}}, "percentStacked", 0, 1, 0.2, true},
        {{{-30}, {-70}}, "percentStacked", -1, 1, 0.5, true},
        {{{-30, 5}, {70, 5}}, "percentStacked", -0.4, 1, 0.2, true},
    };
    for (const Case& c : cases) {
        std::vector<ChartSeries> series;
        for (const auto& v : c.values) series.push_back(series_of(v));
        const ValueScale scale = range_of(series, c.grouping);
        EXPECT_DOUBLE_EQ(scale.min, c.min);
        EXPECT_DOUBLE_EQ(scale.max, c.max);
        EXPECT_DOUBLE_EQ(scale.majorUnit, c.unit);
        EXPECT_EQ(scale.percent, c.percent);
    }
    // A given min of 5 is kept, and the max is chosen above 100 on a unit of 10, giving 110.
    ChartAxis fixed;
    fixed.min = 5;
    const ValueScale given = range_of({series_of({100})}, "clustered", &fixed);
    EXPECT_EQ(given.min, 5);
    EXPECT_EQ(given.max, 110);
    EXPECT_EQ(given.majorUnit, 10);

    ChartAxis log;
    log.logarithmicBase = 10;
    log.min = 1;
    const ValueScale logarithmic = range_of({series_of({1000})}, std::nullopt, &log);
    EXPECT_TRUE(logarithmic.logarithmic);
    EXPECT_EQ(logarithmic.max, 1000);
    // The ticks are 1, 10 and 100, and 1000, the max, is not among them.
    EXPECT_EQ(axis_tick_values(logarithmic, std::nullopt), (std::vector<double>{1, 10, 100}));
    log.min.reset();
    // Without a min, a base alone does not make the scale logarithmic.
    EXPECT_FALSE(range_of({series_of({1000})}, std::nullopt, &log).logarithmic);
}

TEST(ValueScales, TicksCoordinatesAndPoints) {
    ValueScale scale;
    scale.min = 0;
    scale.max = 100;
    scale.majorUnit = 1;
    // With no unit given, 0 to 100 is ticked every 25 even though the scale's majorUnit is 1; a
    // given 50 ticks every 50.
    EXPECT_EQ(axis_tick_values(scale, std::nullopt), (std::vector<double>{0, 25, 50, 75, 100}));
    EXPECT_EQ(axis_tick_values(scale, 50), (std::vector<double>{0, 50, 100}));
    // The arguments are left, top, width, height, a horizontal flag and a value. Horizontally, 50
    // of 0 to 100 maps to 10 + 200 * 0.5 = 110. Vertically, 100 is at the top, 20, and reversing
    // puts 0 there instead.
    EXPECT_EQ(value_to_plot_coordinate(scale, 10, 20, 200, 100, true, 50), 110);
    EXPECT_EQ(value_to_plot_coordinate(scale, 10, 20, 200, 100, false, 100), 20);
    scale.reversed = true;
    EXPECT_EQ(value_to_plot_coordinate(scale, 10, 20, 200, 100, false, 0), 20);

    ChartSeries series = series_of({1, 2});
    // Index 1 appears twice, and point_for gives the first, at position 1 in the list, so its
    // colour "#222222" applies.
    series.points = std::vector<ChartPoint>{{3, std::nullopt, "#111111", {}, {}},
                                            {1, std::nullopt, "#222222", {}, {}},
                                            {1, std::nullopt, "#333333", {}, {}}};
    ChartBudget budget;
    const SeriesPointIndex index(series, budget);
    EXPECT_EQ(index.point_for(1), 1u);
    EXPECT_EQ(index.point_for(2), std::nullopt);
    EXPECT_EQ(series_color_for(index, 1, 0), "#222222");
    EXPECT_EQ(series_color_for(index, 0, 0), "#123456");
    // One value is charged for each of the three points.
    EXPECT_EQ(budget.values, 200000u - 3);

    ChartSeries scatter = series_of({1});
    scatter.xValues = std::vector<double>{4};
    ChartBudget scatter_budget;
    const std::vector<ChartSeries> scatter_series{scatter};  // the index borrows it
    const auto indexes = index_series_list(scatter_series, scatter_budget);
    PlotView plot;
    plot.series = &indexes;
    const ValueScale x = nice_value_axis(plot, 400);
    EXPECT_EQ(x.min, 0);
    EXPECT_EQ(x.max, 1);
}

TEST(ValueScales, PointValuesApply) {
    ChartSeries series = series_of({1, 2});
    ChartPoint nine;
    nine.index = 1;
    nine.value = 9;
    ChartPoint missing;
    missing.index = 0;
    missing.value = std::nan("");
    ChartPoint colourless;
    colourless.index = 4;
    series.points = std::vector<ChartPoint>{nine, missing, colourless};
    ChartBudget budget;
    const SeriesPointIndex index(series, budget);
    // A point's value replaces the list's: 9 at index 1. A NaN point makes index 0 not finite, and
    // value_at then reads 0.
    EXPECT_EQ(index.value_at(1), 9);
    EXPECT_EQ(index.finite_value(0), std::nullopt);
    EXPECT_EQ(index.value_at(0), 0);
    // A point without a colour leaves the series colour in force.
    EXPECT_EQ(series_color_for(index, 4, 0), "#123456");
    // The point value 9, not the list's 2, sets the range, padded to 10.
    EXPECT_EQ(range_of({series}, std::nullopt).max, 10);

    ChartSeries scatter = series_of({});
    scatter.xValues = std::vector<double>{-3, 7};
    scatter.points = std::vector<ChartPoint>{nine};
    const std::vector<ChartSeries> scatter_series{scatter};
    ChartBudget scatter_budget;
    const auto indexes = index_series_list(scatter_series, scatter_budget);
    PlotView plot;
    plot.series = &indexes;
    // Only x = 7 has a value, its point's.
    const ValueScale x = nice_value_axis(plot, 400);
    EXPECT_EQ(x.min, 0);
    EXPECT_EQ(x.max, 1);
    // x = 7 has only its point's value, x = 8 its list's: both count.
    scatter.values = {std::nan(""), 5};
    scatter.xValues = std::vector<double>{7, 8};
    scatter.points->front().index = 0;
    const std::vector<ChartSeries> shifted{scatter};
    const auto shifted_indexes = index_series_list(shifted, scatter_budget);
    plot.series = &shifted_indexes;
    // With x values 7 and 8 both counting, the x axis starts at 7.
    EXPECT_DOUBLE_EQ(nice_value_axis(plot, 400).min, 7);
}

}  // namespace
