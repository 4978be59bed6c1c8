// Chart parts read into the chart model: caches made dense under the
// budgets, plot-group kinds and fields, default point colours, axes, legend,
// titles and point labels, and the element conventions they rest on.

#include <gtest/gtest.h>

#include <cmath>

#include "docx_parse_drawingml/drawing_fixture.hpp"
#include "ooxml_drawingml/chart/geometry/chart_geometry.hpp"
#include "ooxml_drawingml/chart/parse/chart_elements.hpp"
#include "ooxml_drawingml/chart/parse/chart_formatting_reader.hpp"
#include "ooxml_drawingml/chart/parse/chart_labels_reader.hpp"
#include "ooxml_drawingml/chart/parse/chart_part_reader.hpp"
#include "ooxml_drawingml/chart/parse/chart_series_reader.hpp"
#include "ooxml_drawingml_chart_geometry/chart_fixture.hpp"

namespace {

using namespace ooxml_drawingml::chart;
using drawing_test::markup;

// A null idx leaves the attribute out, so the reader must place that point by itself.
std::string points_xml(std::initializer_list<std::pair<const char*, const char*>> points) {
    std::string xml;
    for (const auto& [idx, v] : points) {
        xml += "<c:pt";
        if (idx) xml += std::string(" idx=\"") + idx + "\"";
        xml += "><c:v>" + std::string(v) + "</c:v></c:pt>";
    }
    return xml;
}

// Wraps the points in the val, numRef and numCache elements, then reads them while charging the
// given budget.
std::vector<double> cache(const std::string& inner, ChartBudget& budget) {
    const auto val =
        markup("<c:val><c:numRef><c:numCache>" + inner + "</c:numCache></c:numRef></c:val>");
    return read_number_cache(&val.element(), budget);
}

// Plain == fails on NaN, so two NaN gaps count as equal here while every other value must match
// exactly.
bool same(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    }
    return true;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Each case gives the cache points, the dense vector expected, and how much of the value budget
// the read uses up. Gaps are NaN. A ptCount of 2 cuts off the point at index 2, leaving {1}. A
// point without idx follows the one before, so "3" then no idx lands at 4. A repeated idx keeps
// the later value, 2. Under a budget of 10, idx 50 yields ten NaNs and spends the whole budget. An
// empty cache costs nothing.
TEST(ChartCaches, DenseByIndexUnderTheBudget) {
    struct Case {
        std::string inner;
        std::vector<double> values;
        std::uint64_t charged;
        std::uint64_t budget = CHART_VALUE_BUDGET;
    };
    const Case cases[] = {
        {R"(<c:ptCount val="3"/>)" + points_xml({{"0", "1"}, {"2", "3"}}), {1, NaN, 3}, 3},
        {R"(<c:ptCount val="2"/>)" + points_xml({{"0", "1"}, {"2", "3"}}), {1}, 2},
        {points_xml({{nullptr, "1"}, {nullptr, "abc"}, {"3", "4"}, {nullptr, "5"}}),
         {1, NaN, NaN, 4, 5},
         6},
        {points_xml({{"5", "1"}, {nullptr, "2"}}), {NaN, NaN, NaN, NaN, NaN, 1, 2}, 7},
        {points_xml({{"0", "1"}, {"0", "2"}}), {2}, 2},
        {points_xml({{"50", "1"}}), std::vector<double>(10, NaN), 10, 10},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        ChartBudget budget;
        budget.values = c.budget;
        EXPECT_TRUE(same(cache(c.inner, budget), c.values)) << c.inner;
        // The charge is measured as how far the budget dropped, so it covers the slots spent, not
        // just the points read.
        EXPECT_EQ(c.budget - budget.values, c.charged) << c.inner;
    }
    ChartBudget budget;
    // With the default budget, idx 1000000 stops at 100000 entries, and the value at 1000000 never
    // arrives, so the last entry is still a gap.
    const auto far = cache(points_xml({{"1000000", "1"}}), budget);
    EXPECT_EQ(far.size(), 100000u);
    EXPECT_TRUE(std::isnan(far.back()));
}

// The rest, such as a title or legend, goes inside c:chart ahead of the plot area.
std::string chart_space(const std::string& plot_area, const std::string& rest = "") {
    return "<c:chartSpace><c:chart>" + rest + "<c:plotArea>" + plot_area +
           "</c:plotArea></c:chart></c:chartSpace>";
}

// The markup root lives only in this call; the result is the chart model, or nothing when the part
// is not a readable chart.
std::optional<ChartContent> read_part(const std::string& xml) {
    const auto root = markup(xml);
    return read_chart_part(root.element());
}

// The extra markup, such as tx, idx or dPt, goes before c:val inside the series.
std::string series_xml(const std::string& values, const std::string& extra = "") {
    return "<c:ser>" + extra + "<c:val><c:numRef><c:numCache>" + values +
           "</c:numCache></c:numRef></c:val></c:ser>";
}

// The first group's kind names the whole chart. A bar3DChart with barDir "bar" is "bar", a
// barChart without barDir is "column", ofPie reads as "pie", and scatter and surface read as
// "line".
TEST(ChartPart, KindsAndChartType) {
    struct Case {
        std::string groups;
        std::optional<std::string> first_kind;
        std::string chart_type;
    };
    const Case cases[] = {
        {R"(<c:bar3DChart><c:barDir val="bar"/></c:bar3DChart>)", "bar", "bar"},
        {"<c:barChart/>", "column", "column"},
        {"<c:ofPieChart/><c:lineChart/>", "ofPie", "pie"},
        {"<c:scatterChart/>", "scatter", "line"},
        {"<c:surface3DChart/>", "surface", "line"},
    };
    for (const Case& c : cases) {
        const auto content = read_part(chart_space(c.groups));
        ASSERT_TRUE(content) << c.groups;
        EXPECT_EQ(content->plotGroups.front().chartType, c.first_kind) << c.groups;
        EXPECT_EQ(content->chartType, c.chart_type) << c.groups;
    }
    // A plot area with only an axis and no group, and a root that is not a chartSpace, both give
    // no chart.
    EXPECT_FALSE(read_part(chart_space("<c:valAx/>")));
    EXPECT_FALSE(read_part("<cs:colorStyle/>"));
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += "<c:lineChart/>";
    // Seventy groups are read, but only the first 64 are kept.
    EXPECT_EQ(read_part(chart_space(seventy))->plotGroups.size(), 64u);
}

// The grouping value must match its case, so "Stacked" is dropped. The overlap " 0x64 " is trimmed
// and read as hex, giving 100. The empty axId is skipped. Of the twenty ids, ten of them 0, the
// list keeps sixteen, so repeats are not removed before the cap.
TEST(ChartPart, GroupFieldsAndBudgets) {
    std::string ids;
    for (int i = 0; i < 20; ++i) ids += "<c:axId val=\"" + std::to_string(i % 2 ? i : 0) + "\"/>";
    const auto content = read_part(chart_space(
        R"(<c:barChart><c:grouping val="Stacked"/><c:overlap val=" 0x64 "/><c:axId val=""/>)" +
        ids + R"(<c:dLbls><c:delete val="1"/></c:dLbls><c:ser><c:dLbls/></c:ser></c:barChart>)"));
    const ChartPlotGroup& group = content->plotGroups.front();
    EXPECT_EQ(group.grouping, std::nullopt);
    EXPECT_EQ(group.overlap, 100);
    EXPECT_EQ(group.axisIds.size(), 16u);
    // The group's dLbls deletes its labels, yet the series carries its own dLbls, and the group
    // still shows data labels.
    EXPECT_TRUE(group.showDataLabels);
    // No varyColors element is given here, and the bar group still varies its colours.
    EXPECT_TRUE(group.varyColors);

    std::string many;
    for (int i = 0; i < 800; ++i) many += "<c:ser/>";
    // Series count across the whole chart: 800 in the first group leave room for only 224 in the
    // second, for 1024 in all.
    const auto two = read_part(chart_space("<c:lineChart>" + many + "</c:lineChart><c:lineChart>" +
                                           many + "</c:lineChart>"));
    EXPECT_EQ(two->plotGroups[0].series.size(), 800u);
    EXPECT_EQ(two->plotGroups[1].series.size(), 224u);
    EXPECT_EQ(two->series.size(), 1024u);
    // Default colours go by the series' place, here 2 and 8.
    EXPECT_EQ(two->plotGroups[0].series[2].color, "#A5A5A5");
    EXPECT_EQ(two->plotGroups[0].series[8].color, "#4472C4");
}

// The pie has one explicit dPt, for index 1, and values at 0, 1 and 3. The explicit point stays
// first, and default points for 0 and 3 follow, coloured by their index: #4472C4 for 0 and #FFC000
// for 3.
TEST(ChartPart, DefaultPointColours) {
    const std::string values = points_xml({{"0", "1"}, {"1", "2"}, {"3", "4"}});
    const auto pie = read_part(
        chart_space("<c:pieChart>" + series_xml(values, R"(<c:dPt><c:idx val="1"/></c:dPt>)") +
                    "</c:pieChart>"));
    const auto& points = *pie->plotGroups.front().series.front().points;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].index, 1);
    EXPECT_EQ(points[1].index, 0);
    EXPECT_EQ(points[1].color, "#4472C4");
    EXPECT_EQ(points[2].index, 3);
    EXPECT_EQ(points[2].color, "#FFC000");

    const auto one_bar =
        read_part(chart_space("<c:barChart>" + series_xml(values) + "</c:barChart>"));
    // A bar chart with a single series gets per-point entries, but two series or varyColors "0"
    // leave the points unset.
    EXPECT_TRUE(one_bar->plotGroups.front().series.front().points);
    const auto two_bars = read_part(
        chart_space("<c:barChart>" + series_xml(values) + series_xml(values) + "</c:barChart>"));
    EXPECT_FALSE(two_bars->plotGroups.front().series.front().points);
    const auto not_varied = read_part(chart_space(R"(<c:pieChart><c:varyColors val="0"/>)" +
                                                  series_xml(values) + "</c:pieChart>"));
    EXPECT_FALSE(not_varied->plotGroups.front().series.front().points);
}

// 130 serAx elements are read, but the axis list keeps 128. The title joins its two paragraphs
// with no separator into "Sales2024". The legend's "tr" becomes "topRight", and an overlay with no
// val reads as on.
TEST(ChartPart, AxesLegendTitleAndLabels) {
    std::string axes;
    for (int i = 0; i < 130; ++i) axes += "<c:serAx/>";
    const auto content = read_part(chart_space(
        R"(<c:lineChart><c:ser><c:cat><c:strRef><c:strCache>)" +
            points_xml({{"0", "Q1"}, {"1", "Q2"}}) +
            R"(</c:strCache></c:strRef></c:cat></c:ser></c:lineChart>
           <c:dateAx><c:axId val="7"/><c:axPos val="left"/><c:delete val="true"/>
             <c:scaling><c:min val="0x10"/><c:orientation val="maxMin"/></c:scaling><c:majorGridlines/></c:dateAx>
           <c:valAx><c:axPos val="l"/><c:crosses val="AutoZero"/><c:numFmt formatCode=""/></c:valAx>)" +
            axes,
        R"(<c:title><c:tx><c:rich><a:p><a:r><a:t>Sales</a:t></a:r></a:p><a:p><a:r><a:t>2024</a:t></a:r></a:p></c:rich></c:tx></c:title>
           <c:legend><c:legendPos val="tr"/><c:overlay/></c:legend>)"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->title, "Sales2024");
    EXPECT_EQ(content->legend->position, "topRight");
    EXPECT_TRUE(content->legend->overlay);
    EXPECT_EQ(content->axisList->size(), 128u);
    const ChartAxis& category = *content->axes->category;
    EXPECT_EQ(category.axisType, "date");
    EXPECT_EQ(category.labels, (std::vector<std::string>{"Q1", "Q2"}));
    // The scaling min "0x10" is read as hex, 16, and maxMin orientation makes the axis reversed.
    EXPECT_EQ(category.min, 16);
    // Only the short axPos codes are taken: "left" on the date axis is dropped, while "l" on the
    // value axis becomes "left".
    EXPECT_EQ(category.position, std::nullopt);
    // The date axis is read as the category axis, and its delete val="true" does not make it
    // hidden.
    EXPECT_FALSE(category.hidden);
    EXPECT_TRUE(category.reversed);
    EXPECT_TRUE(category.majorGridlines);
    // A bare majorGridlines turns the gridlines on without giving them their own line.
    EXPECT_FALSE(category.majorGridlineLine);
    const ChartAxis& value = *content->axes->value;
    EXPECT_EQ(value.position, "left");
    // "AutoZero" with a capital is not a crosses value, but an empty formatCode is kept as an
    // empty string.
    EXPECT_EQ(value.crosses, std::nullopt);
    EXPECT_EQ(value.numberFormat, "");
}

// The chart as its geometry draws it, into a 480 by 288 box.
std::vector<ChartPrimitive> drawn_part(const ChartContent& content) {
    chart_test::CollectingSink sink;
    ChartGeometryInput input;
    input.chartType = content.chartType;
    input.series = content.series;
    input.plotGroups = content.plotGroups;
    // The axis list is copied only when the part had one.
    if (content.axisList) input.axisList = *content.axisList;
    // The input points into content's legend, so content must outlive draw_chart.
    input.legend = content.legend ? &*content.legend : nullptr;
    input.title = content.title;
    draw_chart(input, {0, 0, 480, 288}, sink);
    return std::move(sink.primitives);
}

// Neither part has a chart title, so title stays empty. A legend object exists in both cases, but
// it is visible only when a c:legend element was written.
TEST(ChartPart, OnlyTheChartsOwnLegendAndTitleAreDrawn) {
    const std::string columns =
        "<c:barChart><c:varyColors val=\"0\"/><c:axId val=\"1\"/><c:axId val=\"2\"/>" +
        series_xml(points_xml({{"0", "3"}, {"1", "7"}}), "<c:tx><c:v>North</c:v></c:tx>") +
        "</c:barChart><c:catAx><c:axId val=\"1\"/></c:catAx>"
        "<c:valAx><c:axId val=\"2\"/><c:title><c:tx><c:rich><a:p><a:r><a:t>Units</a:t>"
        "</a:r></a:p></c:rich></c:tx></c:title></c:valAx>";
    struct Case {
        const char* name;
        std::string rest;
        bool legend;
    };
    const Case cases[] = {
        {"neither", "", false},
        {"a legend", "<c:legend><c:legendPos val=\"b\"/></c:legend>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = read_part(chart_space(columns, c.rest));
        ASSERT_TRUE(content);
        EXPECT_EQ(content->title, std::nullopt);
        ASSERT_TRUE(content->legend);
        // Visibility follows whether a c:legend element was in the part.
        EXPECT_EQ(content->legend->visible, c.legend);
        const std::vector<ChartPrimitive> page = drawn_part(*content);
        std::vector<std::string> texts;
        for (const ChartPrimitive& primitive : page) {
            const auto* text = std::get_if<ChartPrimitive::Text>(&primitive.kind);
            if (text == nullptr) continue;
            texts.push_back(text->text);
            // Nothing in the title's weight or centred box: no title is drawn.
            EXPECT_NE(text->font_weight, 600) << text->text;
            if (text->text == "Units") {
                EXPECT_FALSE(text->centered);
            }
        }
        // The axis title stays the axis's, drawn once in its own place.
        EXPECT_EQ(std::ranges::count(texts, "Units"), 1);
        // The legend names the series beside its swatch.
        EXPECT_EQ(std::ranges::count(texts, "North"), c.legend ? 1 : 0);
    }
}

// Each case sets the two series' idx values and the colours expected for them. With no usable idx,
// a series takes its place across all groups, 0 and 1. A usable idx picks by its own value, so 3
// gives #FFC000, 5 gives #70AD47 and 2147483648 gives #4472C4. A negative, non-numeric, blank or
// above-2^31 idx falls back to the place.
TEST(ChartPart, SeriesColoursRunAcrossTheGroups) {
    // A column group and a line group, one series each, neither coloured.
    const std::string values = points_xml({{"0", "3"}, {"1", "7"}});
    const auto combo = [&](const std::string& first_idx, const std::string& second_idx) {
        const auto idx = [](const std::string& v) {
            return v.empty() ? std::string() : "<c:idx val=\"" + v + "\"/>";
        };
        return chart_space("<c:barChart><c:varyColors val=\"0\"/>" +
                               series_xml(values, idx(first_idx)) +
                               "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>"
                               "<c:lineChart>" +
                               series_xml(values, idx(second_idx)) +
                               "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>"
                               "<c:catAx><c:axId val=\"1\"/></c:catAx><c:valAx><c:axId "
                               "val=\"2\"/></c:valAx>",
                           "<c:legend/>");
    };
    struct Case {
        const char* name;
        std::string first_idx, second_idx;
        std::string first, second;
    };
    const Case cases[] = {
        {"no idx: the place across the groups", "", "", "#4472C4", "#ED7D31"},
        {"idx 0 and 3", "0", "3", "#4472C4", "#FFC000"},
        {"idx 5, and 2^31", "5", "2147483648", "#70AD47", "#4472C4"},
        {"negative, not a number", "-1", "x1", "#4472C4", "#ED7D31"},
        {"empty, above 2^31", " ", "2147483651", "#4472C4", "#ED7D31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = read_part(combo(c.first_idx, c.second_idx));
        ASSERT_TRUE(content);
        ASSERT_EQ(content->plotGroups.size(), 2u);
        EXPECT_EQ(content->plotGroups[0].series.front().color, c.first);
        EXPECT_EQ(content->plotGroups[1].series.front().color, c.second);
        // The legend's series, and the marks: the columns and the line apart.
        ASSERT_EQ(content->series.size(), 2u);
        EXPECT_EQ(content->series[0].color, c.first);
        EXPECT_EQ(content->series[1].color, c.second);
        std::vector<std::string> fills, strokes;
        for (const ChartPrimitive& primitive : drawn_part(*content)) {
            if (const auto* rect = std::get_if<ChartPrimitive::Rect>(&primitive.kind)) {
                fills.push_back(rect->fill);
            }
            if (const auto* line = std::get_if<ChartPrimitive::Line>(&primitive.kind)) {
                strokes.push_back(line->stroke);
            }
        }
        // Two columns and a legend key in the first colour; the line and
        // its key in the second.
        EXPECT_EQ(std::ranges::count(fills, c.first), 3) << testing::PrintToString(fills);
        // The line's colour may come as strokes or as fills, for its markers or key, so the two
        // are counted together as at least two.
        EXPECT_GE(std::ranges::count(fills, c.second) + std::ranges::count(strokes, c.second), 2);
    }
}

// The value budget drops once per dLbl element, four here, whether or not the label is kept. The
// idx " 7 " is trimmed. The dLbl with text but no idx is dropped, so the second label kept is one
// with no tx and no runs. The empty first paragraph adds no run, leaving the VALUE field then
// "units". A dLblPos with no val gives no position.
TEST(ChartLabels, PointLabelsAndRuns) {
    std::string labels = R"(<c:dLbls><c:dLbl><c:idx val=" 7 "/><c:tx><c:rich><a:p/><a:p>
        <a:fld type="VALUE"/><a:r><a:t>units</a:t></a:r></a:p></c:rich></c:tx></c:dLbl>
        <c:dLbl><c:idx val="-1"/></c:dLbl><c:dLbl><c:idx val="4294967296"/></c:dLbl>
        <c:dLbl><c:tx><c:rich><a:p><a:r><a:t>plain</a:t></a:r></a:p></c:rich></c:tx></c:dLbl>
        <c:dLblPos/><c:numFmt formatCode=""/></c:dLbls>)";
    const auto element = markup(labels);
    ChartBudget budget;
    const auto read = read_data_labels(&element.element(), budget);
    ASSERT_TRUE(read);
    EXPECT_EQ(budget.values, CHART_VALUE_BUDGET - 4);
    ASSERT_EQ(read->points->size(), 2u);
    const ChartPointLabel& first = read->points->front();
    EXPECT_EQ(first.index, 7);
    EXPECT_EQ(*first.runs,
              (std::vector<ChartLabelRun>{ChartFieldRun{"VALUE"}, ChartTextRun{"units"}}));
    EXPECT_FALSE(read->points->back().runs);
    EXPECT_EQ(read->position, std::nullopt);
    EXPECT_EQ(read->numberFormat, "");

    std::string many = "<c:dLbls>";
    for (int i = 0; i < 5000; ++i) many += "<c:dLbl/>";
    const auto crowded = markup(many + "</c:dLbls>");
    ChartBudget crowded_budget;
    // Only 4096 of 5000 labels are kept, yet all 5000 are charged.
    EXPECT_EQ(read_data_labels(&crowded.element(), crowded_budget)->points->size(), 4096u);
    EXPECT_EQ(crowded_budget.values, CHART_VALUE_BUDGET - 5000);
}

// sz and spc are in hundredths of a point: 1800 is 18 pt, and -150 is -1.5 pt. A zero or negative
// size, a spacing over 400000, b="on" or a blank typeface gives no properties at all.
TEST(ChartFormatting, TextPropertiesLinesAndFills) {
    struct Case {
        std::string xml;
        std::optional<ChartTextProperties> expected;
    };
    // Builds the expected value by letting the case set only the fields it names on default
    // properties.
    const auto with = [](auto set) {
        ChartTextProperties properties;
        set(properties);
        return std::optional<ChartTextProperties>(properties);
    };
    const Case cases[] = {
        {R"(<c:txPr><a:p><a:pPr><a:defRPr sz="1800"/></a:pPr></a:p></c:txPr>)",
         with([](auto& p) { p.sizePt = 18; })},
        {R"(<c:txPr><a:defRPr sz="0"/></c:txPr>)", std::nullopt},
        {R"(<c:txPr><a:defRPr sz="-5"/></c:txPr>)", std::nullopt},
        {R"(<c:txPr><a:defRPr spc="400000"/></c:txPr>)", with([](auto& p) { p.spacingPt = 4000; })},
        {R"(<c:txPr><a:defRPr spc="400001"/></c:txPr>)", std::nullopt},
        {R"(<c:txPr><a:defRPr spc="-150"/></c:txPr>)", with([](auto& p) { p.spacingPt = -1.5; })},
        {R"(<c:txPr><a:defRPr b="on"/></c:txPr>)", std::nullopt},
        // An empty defRPr is the one read; the full rPr after it is not.
        {R"(<c:txPr><a:defRPr/><a:rPr sz="1200" b="1"/></c:txPr>)", std::nullopt},
        {R"(<c:txPr><a:defRPr><a:latin typeface="  "/></a:defRPr></c:txPr>)", std::nullopt},
        // The outline's fill comes first in document order.
        {R"(<c:txPr><a:defRPr><a:ln><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>
            <a:solidFill><a:srgbClr val="0000FF"/></a:solidFill></a:defRPr></c:txPr>)",
         with([](auto& p) { p.color = "#FF0000"; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const auto element = markup(c.xml);
        EXPECT_EQ(read_text_properties(&element.element()), c.expected);
    }

    const auto line = markup(R"(<c:spPr><a:ln w="12700"><a:noFill/></a:ln></c:spPr>)");
    // A noFill line still keeps its width of 12700 as written.
    EXPECT_EQ(read_chart_line(&line.element()), (ChartLine{true, std::nullopt, 12700}));
    const auto series = markup(R"(<c:ser><c:spPr><a:noFill/><a:ln><a:solidFill>
        <a:srgbClr val="00FF00"/></a:solidFill></a:ln></c:spPr></c:ser>)");
    // The shape's own noFill does not hide the outline's solid colour, which is the one reported.
    EXPECT_EQ(read_shape_fill_color(series.element()), "#00FF00");
}

// Numbers may use an exponent, a 0x, 0o or 0b prefix with a sign after it, as in "0x+10" giving
// 16, and surrounding spaces. "inf", "nan", a bare "0x" and a doubled sign are rejected.
TEST(ChartElements, TextFormsAndDepth) {
    for (const char* no_number : {"inf", "nan", "0x", "abc", "+-1"}) {
        EXPECT_FALSE(parse_chart_number(no_number)) << no_number;
    }
    EXPECT_EQ(parse_chart_number("1e3"), 1000);
    EXPECT_EQ(parse_chart_number("0x+10"), 16);
    EXPECT_EQ(parse_chart_number("0o17"), 15);
    EXPECT_EQ(parse_chart_number("0b101"), 5);
    EXPECT_EQ(parse_chart_number(" -2.5 "), -2.5);
    // parse_chart_unsigned takes only unsigned whole numbers below 2^32 with no sign, fraction or
    // empty text. parse_point_index does accept "+5", and the full 64-bit range.
    for (const char* no_integer : {"+7", "-1", "7.0", "4294967296", ""}) {
        EXPECT_FALSE(parse_chart_unsigned(no_integer)) << no_integer;
    }
    EXPECT_EQ(parse_chart_unsigned(" 7 "), 7);
    EXPECT_EQ(parse_point_index("+5"), 5u);
    EXPECT_EQ(parse_point_index("18446744073709551615"), 18446744073709551615ULL);
    EXPECT_FALSE(parse_point_index("-1"));

    // Wraps the plot area in the given number of plain elements under chartSpace, to find the
    // search depth limit.
    const auto nested = [](int levels) {
        std::string xml = "<c:plotArea/>";
        for (int i = 0; i < levels; ++i) xml = "<a>" + xml + "</a>";
        return markup("<c:chartSpace>" + xml + "</c:chartSpace>");
    };
    // 63 wrappers still find the plot area; 64 go past the limit and find nothing.
    EXPECT_TRUE(find_descendant(&nested(63).element(), "plotArea"));
    EXPECT_FALSE(find_descendant(&nested(64).element(), "plotArea"));
    const auto flag = markup(R"(<x><c:smooth val="on"/><c:marker val="true"/></x>)");
    // "on" is not a flag value and gives nothing, while "true" reads as true.
    EXPECT_EQ(read_chart_flag(&flag.element(), "smooth"), std::nullopt);
    EXPECT_EQ(read_chart_flag(&flag.element(), "marker"), true);
}

}  // namespace
