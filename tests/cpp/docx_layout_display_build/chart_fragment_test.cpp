// Chart fragments: the accessible label, data-label settings merged from a
// plot group and its series, markers read from free values, and the
// metadata every primitive of a drawn chart carries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_layout/display_build/chart_fragment.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/wire/chart_block_in.hpp"
#include "furniture_support.hpp"

namespace {

using namespace docx_layout;
using docx_layout::furniture_test::read_wire;

// Each case reads a chart record and checks its label: the title or "Untitled chart", the chart
// kind, the series count and the category count. The category count follows the longest list in
// any series, whether values or categories. In the first case it is 4, from the first series' four
// values. In the fourth case it is 5 values over 3 categories.
TEST(ChartFragments, AccessibleLabel) {
    struct Case {
        const char* chart;
        const char* label;
    };
    // Two plot groups of different kinds make a "combo" chart. Series held inside a plot group are
    // counted. A capitalised "Bar" reads as a column chart. An "ofPie" plot group reads as a pie
    // chart over the top-level kind "x".
    const Case cases[] = {
        {R"({"chartType": "bar", "title": "Sales", "series": [
             {"values": [1, 2, 3, 4]}, {"categories": ["a", "b"]}]})",
         "Sales, bar chart, 2 series, 4 categories"},
        {R"({"chartType": "bar", "title": "", "series": [{"values": [1, 2, 3]}]})",
         "Untitled chart, bar chart, 1 series, 3 categories"},
        {R"({"chartType": "pie", "plotGroups": [{"chartType": "bar"}, {"chartType": "line"}]})",
         "Untitled chart, combo chart, 0 series, 0 categories"},
        {R"({"chartType": "doughnut", "plotGroups": [{"series": [
             {"categories": ["a", "b", "c"], "values": [1, 2, 3, 4, 5]}]}]})",
         "Untitled chart, doughnut chart, 1 series, 5 categories"},
        {R"({"chartType": "Bar"})", "Untitled chart, column chart, 0 series, 0 categories"},
        {R"({"chartType": "x", "plotGroups": [{"chartType": "ofPie"}]})",
         "Untitled chart, pie chart, 0 series, 0 categories"},
    };
    // The chart text is streamed after a failure so the message names the case that broke.
    for (const Case& c : cases)
        EXPECT_EQ(chart_accessible_label(read_wire<ChartIn>(c.chart, CHART_IN)), c.label) << c.chart;
}

TEST(ChartFragments, MergedDataLabelsAndMarkers) {
    // The group shows values with a ";" separator, and its three series in turn override, delete
    // and leave alone those settings.
    const ChartIn chart = read_wire<ChartIn>(R"({"plotGroups": [{"dataLabels": {"showValue": true,
        "separator": ";"}, "series": [
            {"dataLabels": {"showValue": false}, "marker": {"size": "big", "symbol": "circle"}},
            {"dataLabels": {"delete": true}},
            {"marker": {"size": 7}}]}]})",
                                             CHART_IN);
    const ChartPlotGroupIn& group = chart.plot_groups[0];
    // The group's labels are dereferenced unconditionally, so this chart must carry them; a series
    // without its own labels passes null.
    const auto merged = [&](std::size_t i) {
        return merge_data_labels(&*group.data_labels, group.series[i].data_labels
                                                          ? &*group.series[i].data_labels
                                                          : nullptr);
    };
    ASSERT_TRUE(merged(0));
    // The first series turns showValue off but still inherits the group's separator.
    EXPECT_EQ(merged(0)->showValue, false);
    EXPECT_EQ(merged(0)->separator, ";");
    // A series that deletes its labels gets none at all, not the group's.
    EXPECT_FALSE(merged(1));
    // The third series has no labels of its own, so the group's showValue holds.
    EXPECT_EQ(merged(2)->showValue, true);
    EXPECT_FALSE(merge_data_labels(nullptr, nullptr));

    const auto series = convert_chart_series(group.series[0]);
    // The size "big" is not a number and is dropped, while the symbol from the same marker is
    // kept.
    EXPECT_FALSE(series.marker->size);
    EXPECT_EQ(series.marker->symbol, "circle");
    EXPECT_EQ(convert_chart_series(group.series[2]).marker->size, 7.0);
}

TEST(ChartFragments, EveryPrimitiveCarriesTheChartsMetadata) {
    const ChartBlockIn block = read_wire<ChartBlockIn>(R"({"id": "c1", "width": 300, "height": 99,
        "pmStart": 40, "sdtGroups": [{"id": "g"}],
        "chart": {"chartType": "bar", "title": "Sales", "decorative": true, "description": "d",
                  "series": [{"name": "A", "values": [1, 2], "categories": ["x", "y"]}]}})",
                                                       CHART_BLOCK_IN);
    // The fragment's width is 0 and its pmStart is 7, against the block's width of 300 and pmStart
    // of 40.
    const ChartFragmentIn fragment{.block_id = platform::json::Value("c1"),
                                   .x = 10, .y = 20, .width = 0, .height = 150, .pm_start = 7};
    // An unrelated rect is placed first so the test shows that the push appends and does not touch
    // earlier entries.
    std::vector<Primitive> out{Primitive{RectPrimitive{}}};
    push_chart_fragment(out, fragment, block);
    ASSERT_GT(out.size(), 2u);
    EXPECT_FALSE(out[0].metadata().chart);  // what was there is left alone
    double right = 0, bottom = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        const PrimitiveMetadata& m = out[i].metadata();
        ASSERT_TRUE(m.chart);
        EXPECT_EQ(m.chart->label, "Sales, bar chart, 1 series, 2 categories");
        EXPECT_EQ(*m.aria_label, "Sales");
        EXPECT_EQ(*m.aria_description, "d");
        EXPECT_EQ(m.decorative, true);
        EXPECT_EQ(m.block_key, "c1");
        // The block key comes from the block's id "c1"; block_id itself stays empty.
        EXPECT_FALSE(m.block_id);
        EXPECT_EQ(m.doc_start, 7);  // the fragment's pmStart before the block's
        // Only rects are checked for the content-control group and used for the drawn extent.
        if (const auto* rect = std::get_if<RectPrimitive>(&out[i].kind)) {
            right = std::max(right, rect->x.to_double() + rect->w.to_double());
            bottom = std::max(bottom, rect->y.to_double() + rect->h.to_double());
            EXPECT_EQ(m.sdt->group_id, "g");
        }
    }
    // The frame takes the block's width and the fragment's own height.
    EXPECT_EQ(right, 310);
    // Worked: right is 10 + 300 = 310 and bottom is 20 + 150 = 170.
    EXPECT_EQ(bottom, 170);
}

}  // namespace
