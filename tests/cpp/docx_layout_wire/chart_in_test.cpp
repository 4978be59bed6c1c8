/*
 * Checks the chart wire readers, from the smallest parts (text style, data labels, legend, axes,
 * lines, points, series, plot groups) up to the whole chart record and the chart block. Each row
 * pairs a JSON input with either its written-back form or the exact error text. The written-back
 * form fills in defaults, prints numbers as doubles and leaves out fields it does not write.
 * Objects and positional arrays are both tried, as are nulls, wrong types, duplicate keys and
 * over-long arrays. The last test reads a chart through the block union by its "kind" tag and
 * checks the typed fields directly.
 */
#include "docx_layout/wire/chart_in.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx_layout/wire/block_in.hpp"
#include "docx_layout/wire/chart_block_in.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_buffered;
using wire_test::WireCase;

// A chart lies beneath its block's tag, so it is only ever read buffered.
void expect_rows(std::initializer_list<WireCase> cases, const auto& codec) {
    // Results are compared as strings. Streaming the input into the failure message shows which of
    // the many rows sharing one codec broke.
    for (const auto& c : cases) EXPECT_EQ(read_buffered(c.input, codec), c.expected) << c.input;
}

// For CHART_TEXT_IN, an empty array gives "{}", so every field is optional, and the array form
// fills fields by position. For example, ["Calibri",12,true] becomes font, sizePt and bold, with
// 12 printed as 12.0. A seventh element fails because the array holds at most six.
TEST(ChartIn, TextLabelsAndLegend) {
    expect_rows({{"{}", "{}"},
                 {"[]", "{}"},
                 {R"(["Calibri",12,true])", R"({"font":"Calibri","sizePt":12.0,"bold":true})"},
                 {R"({"sizePt":"12"})", R"(error: invalid type: string "12", expected f64)"},
                 {R"(["a",1,true,false,"#000000",0,1])",
                  "error: invalid length 7, expected 6 elements in sequence"},
                 {"5", "error: invalid type: integer `5`, expected struct ChartTextIn"}},
                CHART_TEXT_IN);
    // For data labels, "points" never appears in the written-back form, while showValue, delete,
    // separator and the nested text style do. Flags such as showPercent must be real booleans, so
    // 1 is rejected.
    expect_rows({{R"({"showValue":true,"points":[{"idx":1}],"text":{"bold":true}})",
                  R"({"showValue":true,"text":{"bold":true}})"},
                 {R"({"delete":true,"separator":", "})", R"({"delete":true,"separator":", "})"},
                 {R"({"showPercent":1})", "error: invalid type: integer `1`, expected a boolean"}},
                CHART_DATA_LABELS_IN);
    // For the legend, overlay defaults to false when absent, but an explicit null for it is an
    // error. In the array form the second slot takes null and is not written back, the third is
    // overlay and the fourth is the text style.
    expect_rows({{R"({"position":"right"})", R"({"position":"right","overlay":false})"},
                 {R"({"overlay":null})", "error: invalid type: null, expected a boolean"},
                 {R"(["topRight",null,true,{"italic":true}])",
                  R"({"position":"topRight","overlay":true,"text":{"italic":true}})"},
                 {R"("right")", R"(error: invalid type: string "right", expected struct ChartLegendIn)"}},
                CHART_LEGEND_IN);
}

// An empty axis still writes four false flags. A nested "line" of {} writes {"none":false}, a null
// line is the same as an absent one, and a negative widthEmu (-5) is kept as -5.0. Keys such as
// labels, crossAxisId and crosses are read but not written back, and an error inside the nested
// line surfaces unchanged.
TEST(ChartIn, AxesAndLines) {
    expect_rows(
        {{"{}",
          R"({"reversed":false,"majorGridlines":false,"minorGridlines":false,"hidden":false})"},
         {R"({"id":"5","min":0,"max":"10"})", R"(error: invalid type: string "10", expected f64)"},
         {R"({"hidden":null})", "error: invalid type: null, expected a boolean"},
         {R"({"hidden":1})", "error: invalid type: integer `1`, expected a boolean"},
         {R"({"max":1,"max":2})", "error: duplicate field `max`"},
         {R"({"axisType":"category","labels":["a"],"crossAxisId":"2","crosses":"autoZero","line":{},"majorGridlineLine":{"none":true},"minorGridlineLine":{"widthEmu":12700}})",
          R"({"axisType":"category","reversed":false,"majorGridlines":false,"minorGridlines":false,"hidden":false,"majorGridlineLine":{"none":true},"minorGridlineLine":{"none":false,"widthEmu":12700.0},"line":{"none":false}})"},
         {R"({"line":{"none":true,"color":"#FF0000","widthEmu":-5}})",
          R"({"reversed":false,"majorGridlines":false,"minorGridlines":false,"hidden":false,"line":{"none":true,"color":"#FF0000","widthEmu":-5.0}})"},
         {R"({"line":null})",
          R"({"reversed":false,"majorGridlines":false,"minorGridlines":false,"hidden":false})"},
         {R"({"line":{"none":null}})", "error: invalid type: null, expected a boolean"}},
        CHART_AXIS_IN);
    // Reading a line on its own gives the same null error as when it sits inside an axis.
    expect_rows({{R"({"none":null})", "error: invalid type: null, expected a boolean"}},
                CHART_LINE_IN);
    // The category axis does not appear in the written-back form; only the value axis does. The
    // array form holds a single element, so two elements fail.
    expect_rows({{R"({"category":{"id":"1"},"value":{"id":"2"}})",
                  R"({"value":{"id":"2","reversed":false,"majorGridlines":false,"minorGridlines":false,"hidden":false}})"},
                 {"[{},{}]", "error: invalid length 2, expected 1 element in sequence"}},
                CHART_AXES_IN);
}

// A point index must be a non-negative integer, so -1 and 1.5 are both rejected. In the array
// form, [2,10.5] gives index 2 and value 10.5, and seven elements exceed the six slots.
TEST(ChartIn, PlotGroupsSeriesAndPoints) {
    expect_rows({{R"({"index":3,"explosion":25})", R"({"index":3,"explosion":25.0})"},
                 {"[2,10.5]", R"({"index":2,"value":10.5})"},
                 {"[2,10.5,null,null,null,null,1]",
                  "error: invalid length 7, expected 6 elements in sequence"},
                 {R"({"index":-1})", "error: invalid value: integer `-1`, expected usize"},
                 {R"({"index":1.5})", "error: invalid type: floating point `1.5`, expected usize"},
                 {R"("p")", R"(error: invalid type: string "p", expected struct ChartPointIn)"}},
                CHART_POINT_IN);
    // These fields are written back for every series even when absent. They are appended to each
    // expected series string below.
    const std::string series_defaults = R"("xValues":[],"bubbleSizes":[],"smooth":false)";
    // Values are read as doubles (1 becomes 1.0, -3 becomes -3.0), and the marker is written size
    // before symbol whatever order it came in. marker may also be a plain boolean. index, order,
    // the formulas, axisIds and line are accepted but not written back. A null or string inside
    // values, a null list and a non-string category are all errors.
    expect_rows(
        {{R"({"values":[1,2.5,-3],"marker":{"symbol":"circle","size":7}})",
          R"({"categories":[],"values":[1.0,2.5,-3.0],"points":[],"marker":{"size":7,"symbol":"circle"},)" +
              series_defaults + "}"},
         {R"({"marker":true,"index":0,"order":0,"categoryFormula":"S!A1","valueFormula":"S!B1","valueFormat":"0","axisIds":["1"],"line":{}})",
          R"({"categories":[],"values":[],"points":[],"marker":true,)" + series_defaults + "}"},
         {R"({"values":[1,null]})", "error: invalid type: null, expected f64"},
         {R"({"values":["1"]})", R"(error: invalid type: string "1", expected f64)"},
         {R"({"values":null})", "error: invalid type: null, expected a sequence"},
         {R"({"categories":["Q1",2]})", "error: invalid type: integer `2`, expected a string"},
         {R"({"smooth":null})", "error: invalid type: null, expected a boolean"},
         {R"({"points":null})", "error: invalid type: null, expected a sequence"}},
        CHART_SERIES_IN);
    // An empty plot group writes an empty series list, three false flags and an empty axisIds.
    // wireframe null and showDataLabels are accepted and left out. varyColors must not be null,
    // marker must be a boolean rather than a map, and series elements must be objects.
    expect_rows(
        {{"{}",
          R"({"series":[],"varyColors":false,"hiLowLines":false,"upDownBars":false,"axisIds":[]})"},
         {R"({"wireframe":null,"showDataLabels":true})",
          R"({"series":[],"varyColors":false,"hiLowLines":false,"upDownBars":false,"axisIds":[]})"},
         {R"({"varyColors":null})", "error: invalid type: null, expected a boolean"},
         {R"({"marker":{}})", "error: invalid type: map, expected a boolean"},
         {R"({"series":[],"series":[]})", "error: duplicate field `series`"},
         {R"({"series":["s"]})", R"(error: invalid type: string "s", expected struct ChartSeriesIn)"}},
        CHART_PLOT_GROUP_IN);
}

TEST(ChartIn, TheChartRecord) {
    // These three lists are written back for every chart, empty when absent.
    const std::string empty = R"("series":[],"plotGroups":[],"axisList":[])";
    // chartType defaults to "". Block-level keys such as rId, path, size and drawingXml are
    // ignored, a null title is left out, and axes holding only a category axis writes back as {}.
    // The array form starts with chartType, title and series and holds at most eleven slots; its
    // first slot may not be null, since chartType is a string.
    expect_rows(
        {{"{}", R"({"chartType":"",)" + empty + "}"},
         {R"({"type":"chart","rId":"rId5","path":"word/charts/chart1.xml","size":{},"wrap":{},"position":{},"relativeHeight":1,"drawingXml":"<x/>","title":null,"axes":{"category":{}}})",
          R"({"chartType":"","series":[],"axes":{},"plotGroups":[],"axisList":[]})"},
         {R"(["bar","Sales",[{"name":"S1","values":[1]}]])",
          R"({"chartType":"bar","title":"Sales","series":[{"name":"S1","categories":[],"values":[1.0],"points":[],"xValues":[],"bubbleSizes":[],"smooth":false}],"plotGroups":[],"axisList":[]})"},
         {"[null]", "error: invalid type: null, expected a string"},
         {R"(["",null,[],null,null,null,null,[],[],null,null,1])",
          "error: invalid length 12, expected 11 elements in sequence"},
         {R"({"chartType":"bar","chartType":"pie"})", "error: duplicate field `chartType`"},
         {R"({"title":3})", "error: invalid type: integer `3`, expected a string"},
         {R"({"series":null})", "error: invalid type: null, expected a sequence"},
         {R"({"plotGroups":null})", "error: invalid type: null, expected a sequence"},
         {R"({"axisList":null})", "error: invalid type: null, expected a sequence"},
         {R"({"legend":{"overlay":null}})", "error: invalid type: null, expected a boolean"},
         {R"("bar")", R"(error: invalid type: string "bar", expected struct ChartIn)"}},
        CHART_IN);
}

TEST(ChartBlockIn, IdChartAndBox) {
    // The chart a block writes back when it supplies none: the empty chart record.
    const std::string empty_chart = R"("chart":{"chartType":"","series":[],"plotGroups":[],"axisList":[]})";
    // id is the only required field and may be a number or a string. In the array form, sdtGroups
    // comes first and id second, and an array that does not reach id fails. width and height
    // default to 0.0. A null docEnd is left out while docStart 40 is kept, and keys such as
    // position and wrapType are not written back. Unlike many fields, chart rejects null.
    expect_rows(
        {{R"({"id":3})", R"({"sdtGroups":[],"id":3,)" + empty_chart + R"(,"width":0.0,"height":0.0})"},
         {"[[],3]", R"({"sdtGroups":[],"id":3,)" + empty_chart + R"(,"width":0.0,"height":0.0})"},
         {R"({"id":"c","width":320,"height":240,"docStart":40,"docEnd":null,"position":{"horizontal":5},"wrapType":"square","wrapText":"bothSides","relativeHeight":-4,"behindDoc":"no"})",
          R"({"sdtGroups":[],"id":"c",)" + empty_chart +
              R"(,"width":320.0,"height":240.0,"docStart":40})"},
         {R"({"id":3,"chart":null})", "error: invalid type: null, expected struct ChartIn"},
         {R"({"id":3,"chart":{},"chart":{}})", "error: duplicate field `chart`"},
         {"{}", "error: missing field `id`"},
         {"[]", "error: invalid length 1, expected struct ChartBlockIn with 9 elements"},
         {"[[]]", "error: invalid length 1, expected struct ChartBlockIn with 9 elements"},
         {R"({"id":3,"width":null})", "error: invalid type: null, expected f64"},
         {R"({"id":3,"pmStart":"1"})", R"(error: invalid type: string "1", expected i64)"}},
        CHART_BLOCK_IN);
}

// Through the block union a chart is read whatever path the block took.
TEST(ChartBlockIn, IsTheChartKindOfBlock) {
    // The text is parsed into a tree first and then read from that tree with BLOCK_IN, not from
    // buffered text, so this exercises the other read path.
    auto tree = platform::json::parse_value(
        R"({"kind":"chart","id":1,"chart":{"chartType":"pie","plotGroups":[{"series":[{"values":[3,1]}]}]},"width":10})");
    ASSERT_TRUE(tree);
    // "kind":"chart" is what selects the ChartBlockIn alternative of the block union.
    auto block = platform::json::read_value(std::move(*tree), BLOCK_IN);
    ASSERT_TRUE(block) << block.error().message();
    // If the tag had chosen another alternative, std::get would throw and the test would fail
    // here.
    const auto& chart = std::get<ChartBlockIn>(block->kind);
    EXPECT_EQ(chart.chart.chart_type, "pie");
    // Asserted before indexing [0], so an empty list stops the test instead of reading past the
    // end.
    ASSERT_EQ(chart.chart.plot_groups.size(), 1u);
    // The integers 3 and 1 come back as doubles inside the first series of the first plot group.
    EXPECT_EQ(chart.chart.plot_groups[0].series[0].values, (std::vector<double>{3, 1}));
    EXPECT_EQ(chart.width, 10.0);
}

}  // namespace
}  // namespace docx_layout
