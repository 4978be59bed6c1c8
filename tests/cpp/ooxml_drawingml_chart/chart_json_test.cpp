// The chart records' JSON form: arrays that may end early, required and
// defaulted fields, NaN values, label runs, and what a writer leaves out.

#include <gtest/gtest.h>

#include <cmath>

#include "ooxml_drawingml/chart/model/chart_json.hpp"
#include "platform/json/text_writer.hpp"

namespace {

using namespace ooxml_drawingml::chart;
namespace json = platform::json;

// Gives "read" on success or else the error message, so each case checks both outcomes as one
// string.
template <class T>
std::string read_error(std::string_view text, const json::Codec<T>& codec) {
    auto read = json::read_text(text, codec);
    return read ? "read" : read.error().message();
}

TEST(ChartJson, RecordShapes) {
    struct Case {
        std::string text;
        std::string expected;  // "read" or the start of the message
    };
    // Nine places of the plot group's array form; ten, ending in false, read even though the
    // message names 19 elements, while nine are refused.
    const std::string nine = "[null,null,null,null,[],[],false,null,null";
    // Strings are not taken for numbers, as gapWidth "150" shows, axisIds is required, and
    // hiLowLines refuses null instead of reading it as false.
    const Case group_cases[] = {
        {nine + ",false]", "read"},
        {nine + "]", "invalid length 9, expected struct ChartPlotGroup with 19 elements"},
        {R"({"axisIds":[],"series":[],"varyColors":false,"showDataLabels":false,"gapWidth":"150"})",
         "invalid type: string \"150\", expected f64"},
        {R"({"series":[],"varyColors":false,"showDataLabels":false})", "missing field `axisIds`"},
        {R"({"axisIds":[],"series":[],"varyColors":false,"showDataLabels":false,"hiLowLines":null})",
         "invalid type: null, expected a boolean"},
    };
    for (const Case& c : group_cases) {
        EXPECT_EQ(read_error(c.text, CHART_PLOT_GROUP).substr(0, c.expected.size()), c.expected)
            << c.text;
    }
    const auto group = json::read_text(nine + ",false]", CHART_PLOT_GROUP);
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->hiLowLines);

    // A series needs color and categories; values and each category entry refuse null, and a key
    // given twice is refused instead of overwritten.
    const Case series_cases[] = {
        {R"({"categories":[],"values":[],"color":"#A5A5A5"})", "read"},
        {R"({"categories":[],"values":[]})", "missing field `color`"},
        {R"({"color":"#000000"})", "missing field `categories`"},
        {R"({"categories":[],"values":null,"color":"#A5A5A5"})", "invalid type: null"},
        {R"({"categories":["a",null],"values":[],"color":"#A5A5A5"})", "invalid type: null"},
        {R"({"categories":[],"values":[],"values":[],"color":"#A5A5A5"})",
         "duplicate field `values`"},
        {R"([null,[],[],"#A5A5A5",null,null,null,null])",
         "invalid length 9, expected struct ChartSeries with 18 elements"},
    };
    for (const Case& c : series_cases) {
        EXPECT_EQ(read_error(c.text, CHART_SERIES).substr(0, c.expected.size()), c.expected)
            << c.text;
    }
    // A predicate instead of EXPECT_EQ, so a failure prints the whole message beside the start it
    // should have.
    const auto starts_with = [](const std::string& text, std::string_view start) {
        return text.starts_with(start);
    };
    // These records' array forms are refused when short, empty or with one element, and an object
    // form reports its first missing required field.
    EXPECT_PRED2(starts_with, read_error("[]", CHART_LINE),
                 "invalid length 0, expected struct ChartLine with 3 elements");
    EXPECT_PRED2(starts_with, read_error("{}", CHART_LEGEND), "missing field `visible`");
    EXPECT_PRED2(starts_with, read_error(R"(["triangle"])", CHART_MARKER),
                 "invalid length 1, expected struct ChartMarker with 3 elements");
    EXPECT_PRED2(starts_with, read_error("[]", CHART_AXES),
                 "invalid length 0, expected struct ChartAxes with 2 elements");
    EXPECT_PRED2(starts_with, read_error(R"({"axisType":"value"})", CHART_AXIS),
                 "missing field `reversed`");
}

TEST(ChartJson, ValuesLegendAndLabelRuns) {
    // A null value reads as NaN and a null xValues as absent; writing turns NaN back into null,
    // writes 1 as 1.0 and leaves absent xValues out.
    const auto series = json::read_text(
        R"({"categories":["a"],"values":[1,null,2.5],"color":"#123456","xValues":null})",
        CHART_SERIES);
    ASSERT_TRUE(series);
    EXPECT_TRUE(std::isnan(series->values[1]));
    EXPECT_FALSE(series->xValues);
    EXPECT_EQ(json::to_text(*series, CHART_SERIES),
              R"({"categories":["a"],"values":[1.0,null,2.5],"color":"#123456"})");

    ChartLegend legend;
    // The writer emits visible even at its default, and overlay only once it is true.
    EXPECT_EQ(json::to_text(legend, CHART_LEGEND), R"({"visible":true})");
    legend.overlay = true;
    EXPECT_EQ(json::to_text(legend, CHART_LEGEND), R"({"visible":true,"overlay":true})");
    EXPECT_EQ(json::read_text("[null,true]", CHART_LEGEND)->overlay, false);

    struct Case {
        const char* runs;
        const char* expected;
    };
    // A run is a map with exactly one key, text or field, holding a string; two keys, a bare
    // string, another key, a null or a number are each refused with its own message.
    const Case cases[] = {
        {R"([{"text":"a"},{"field":"VALUE"}])", "read"},
        {R"([{"text":"a","field":"b"}])", "invalid value: map, expected map with a single key"},
        {R"(["text"])", "invalid type: unit variant, expected newtype variant"},
        {R"([{"bold":"x"}])", "unknown variant `bold`, expected `text` or `field`"},
        {R"([{"text":null}])", "invalid type: null, expected a string"},
        {R"([3])", "invalid type: integer `3`, expected string or map"},
    };
    for (const Case& c : cases) {
        // Each runs array is placed in a point label whose labels map is empty.
        const std::string text = std::string(R"({"labels":{},"runs":)") + c.runs + "}";
        const std::string expected = c.expected;
        EXPECT_EQ(read_error(text, CHART_POINT_LABEL).substr(0, expected.size()), expected)
            << c.runs;
    }
    const auto label = json::read_text(R"({"labels":{},"runs":[{"text":"a"},{"field":"VALUE"}]})",
                                       CHART_POINT_LABEL);
    ASSERT_TRUE(label);
    EXPECT_EQ(*label->runs,
              (std::vector<ChartLabelRun>{ChartTextRun{"a"}, ChartFieldRun{"VALUE"}}));
    // Runs are written before labels, whatever order the read text had.
    EXPECT_EQ(json::to_text(*label, CHART_POINT_LABEL),
              R"({"runs":[{"text":"a"},{"field":"VALUE"}],"labels":{}})");
    ChartDataLabels empty;
    // Default data labels write as an empty object, with every field left out.
    EXPECT_EQ(json::to_text(empty, CHART_DATA_LABELS), "{}");
}

TEST(ChartJson, AxisArraysAndWriting) {
    // Builds a twenty-place axis array: axisType "value" in place 5, false in place 14 and true in
    // the last place, 19, with null everywhere else.
    std::string twenty = "[";
    for (int i = 0; i < 5; ++i) twenty += "null,";
    twenty += "\"value\",";
    for (int i = 0; i < 8; ++i) twenty += "null,";
    twenty += "false,null,null,null,null,true]";
    const auto axis = json::read_text(twenty, CHART_AXIS);
    ASSERT_TRUE(axis) << axis.error().message();
    // The only true, in the last place, is read as hidden.
    EXPECT_TRUE(axis->hidden);
    EXPECT_FALSE(axis->majorGridlines);
    ChartAxis written;
    // A NaN min is written as null, and reading that back gives no min at all, so NaN does not
    // come back as a value.
    written.min = std::nan("");
    EXPECT_EQ(json::to_text(written, CHART_AXIS),
              R"({"min":null,"axisType":"value","reversed":false,"hidden":false,)"
              R"("majorGridlines":false,"minorGridlines":false})");
    const auto back = json::read_text(json::to_text(written, CHART_AXIS), CHART_AXIS);
    EXPECT_FALSE(back->min);
}

}  // namespace
