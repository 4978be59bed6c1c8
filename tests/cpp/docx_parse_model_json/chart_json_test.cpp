// A chart's JSON form: its 17 fields in both forms, the frame records it
// holds, and data shared between copies of one chart.

#include "docx_parse/model_json/chart_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace {

using namespace docx_parse;
namespace json = platform::json;

// Reads the text as a chart and turns the outcome into one string: "read" on success, or else the
// reader's message. This lets each case below compare by prefix with starts_with.
std::string message_of(std::string_view text) {
    auto read = json::read_text(text, CHART);
    return read ? "read" : read.error().message();
}

TEST(ChartJson, ObjectAndArrayForms) {
    const auto chart =
        json::read_text(R"({"type":"chart","chartType":"bar","series":[],"plotGroups":[],)"
                        R"("relativeHeight":2,"decorative":null,"legend":null})",
                        CHART);
    ASSERT_TRUE(chart) << chart.error().message();
    // The integer 2 in the text reads into relativeHeight as the double 2.0. The two explicit
    // nulls read as absent, as they would if the keys were left out.
    EXPECT_EQ(chart->relativeHeight, 2.0);
    EXPECT_FALSE(chart->legend);
    EXPECT_FALSE(chart->decorative);

    // The array form opens with the tag and the chart type.
    std::string array = "[\"chart\",\"bar\"";
    // The loop runs for i from 2 to 15, adding 14 elements, so the array holds 16 before it is
    // closed. Positions 6 and 11 get empty arrays and every other position gets null. One more
    // null brings it to the 17 elements the struct takes.
    for (int i = 2; i < 16; ++i) array += (i == 6 || i == 11) ? ",[]" : ",null";
    struct Case {
        std::string text;
        std::string start;
    };
    // Each expected string is matched as a prefix, so any text after it in the reader's message is
    // ignored.
    const Case cases[] = {
        {array + "]", "invalid length 16, expected struct Chart with 17 elements"},
        {array + ",null]", "read"},
        {R"({"chartType":"bar","series":[],"plotGroups":[]})", "missing field `type`"},
        {R"({"type":"chart","chartType":"bar","series":[]})", "missing field `plotGroups`"},
        {R"({"type":"chart","chartType":"bar","series":[],"series":[],"plotGroups":[]})",
         "duplicate field `series`"},
        {R"({"Type":"chart","chartType":"bar","series":[],"plotGroups":[]})",
         "missing field `type`"},
        {R"({"type":"chart","chartType":null,"series":[],"plotGroups":[]})", "invalid type: null"},
    };
    // message_of runs a second time only to print the actual message when the prefix check fails.
    for (const Case& c : cases) {
        EXPECT_TRUE(message_of(c.text).starts_with(c.start))
            << c.text << " -> " << message_of(c.text);
    }
    // An 18-element array is refused as well, but its message is not pinned down here.
    EXPECT_NE(message_of(array + ",null,null]"), "read");
}

TEST(ChartJson, WritingAndSharing) {
    Chart chart;
    chart.chartType = "column";
    // A NaN height is written as null, as the expected text shows, and reads back as absent rather
    // than as NaN.
    chart.relativeHeight = std::nan("");
    chart.size = ImageSize{1, 2};
    // The writer leaves out absent optional fields and keeps the declared field order, which
    // places size between series and plotGroups. The integer sizes 1 and 2 are written as 1.0 and
    // 2.0.
    EXPECT_EQ(
        json::to_text(chart, CHART),
        R"({"type":"chart","chartType":"column","series":[],"size":{"width":1.0,"height":2.0},)"
        R"("plotGroups":[],"relativeHeight":null})");
    const auto back = json::read_text(json::to_text(chart, CHART), CHART);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->relativeHeight);

    // In the tree a chart with only its required fields has them in byte order.
    const json::Value tree = json::to_value(Chart{}, CHART);
    std::vector<std::string_view> keys;
    // Each member's key is copied out in the order the object holds its members.
    for (const json::Member& member : tree.as_object()) keys.push_back(member.key);
    EXPECT_EQ(keys, (std::vector<std::string_view>{"chartType", "plotGroups", "series", "type"}));

    // A plain copy leaves series and plotGroups pointing at the same storage as the original,
    // rather than duplicating them.
    Chart copy = chart;
    EXPECT_TRUE(copy.series.shares_storage_with(chart.series));
    EXPECT_TRUE(copy.plotGroups.shares_storage_with(chart.plotGroups));
}

}  // namespace
