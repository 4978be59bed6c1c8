/*
 * Checks how chart parts are located and collected from a package's parts. chart_part_path anchors
 * a relationship target under word/ and refuses one that climbs out of the package.
 * collect_chart_parts picks chart parts from a list of named parts and parses each one under the
 * event allowance of a single ParseLimits. It files each chart under its full path and under its
 * path without word/, both keys leading to the same chart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/chart_parts/chart_parts.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse {
namespace {

// This is a well-formed chart with one plot group, and its bar chart reads with chartType
// "column".
const std::string CHART =
    R"(<c:chartSpace xmlns:c="urn:c"><c:chart><c:plotArea><c:barChart/></c:plotArea></c:chart></c:chartSpace>)";

// The keys come back in the map's own entries order, which the tests compare exactly.
std::vector<std::string> keys_of(const ChartMap& charts) {
    std::vector<std::string> keys;
    for (const auto& [key, chart] : charts.entries()) keys.push_back(key);
    return keys;
}

// An empty target stays empty. A leading slash resolves from the package root, and ".." climbs
// from word/ to the root. Segments such as "." are kept as written, and case is not folded, so
// "Word/" becomes a folder under word/. Climbing two levels leaves the package and is refused with
// a message naming the target.
TEST(ChartPartPath, AnchorsUnderWord) {
    struct Case {
        std::string text;
        std::string path;
    };
    const Case cases[] = {
        {"", ""},
        {"charts/chart1.xml", "word/charts/chart1.xml"},
        {"/word/charts/chart1.xml", "word/charts/chart1.xml"},
        {"//charts/./chart1.xml", "word/charts/./chart1.xml"},
        {"../charts/chart1.xml", "charts/chart1.xml"},
        {"Word/charts/chart1.xml", "word/Word/charts/chart1.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto path = chart_part_path(c.text);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, c.path);
    }
    auto unsafe = chart_part_path("../../chart1.xml");
    ASSERT_FALSE(unsafe.has_value());
    EXPECT_EQ(unsafe.error().message(),
              "invalid relationship in word/document.xml: unsafe internal target path "
              "../../chart1.xml");
}

// Of these parts, only chart1 in its upper-cased folder and chart3 are kept. The document part,
// the colour-style part and the relationship part are not charts. The Word/ part is left out.
// chart2 holds broken XML and is dropped without failing the collection. Each kept part adds its
// full key and then its short key, in part order.
TEST(CollectChartParts, FindsChartPartsByLowerCasedPath) {
    const std::vector<NamedPart> parts = {
        {"word/document.xml", "<w:document/>"},
        {"word/CHARTS/chart1.XML", CHART},
        {"Word/charts/chart9.xml", CHART},
        {"word/charts/colors1.xml", "<cs:colorStyle xmlns:cs=\"urn:cs\"/>"},
        {"word/charts/_rels/chart1.xml.rels", CHART},
        {"word/charts/chart2.xml", "<c:chartSpace>"},
        {"word/charts/chart3.xml", CHART},
    };
    const ChartMap charts = collect_chart_parts(parts, ParseLimits{});
    EXPECT_EQ(keys_of(charts),
              (std::vector<std::string>{"word/CHARTS/chart1.XML", "CHARTS/chart1.XML",
                                        "word/charts/chart3.xml", "charts/chart3.xml"}));
    const Chart* chart = charts.find("charts/chart3.xml");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->path, "word/charts/chart3.xml");
    EXPECT_EQ(chart->chartType, "column");
    EXPECT_EQ(chart->plotGroups->size(), 1u);
    // The two keys of a part share one chart.
    EXPECT_EQ(chart, charts.find("word/charts/chart3.xml"));
    EXPECT_FALSE(chart->rId);
}

// With default limits, both parts are read, giving two keys each.
TEST(CollectChartParts, EventAllowanceIsSharedAmongChartParts) {
    const std::vector<NamedPart> parts = {
        {"word/charts/chart1.xml", CHART},
        {"word/charts/chart2.xml", CHART},
    };
    ParseLimits limits;
    const ChartMap both = collect_chart_parts(parts, limits);
    EXPECT_EQ(both.size(), 4u);

    // Exactly the events of one chart part.
    ParseBudget probe(limits);
    ASSERT_TRUE(read_part_tree(CHART, "probe", probe).has_value());
    // Setting the allowance to exactly one part's event count lets the first part through. The
    // second then runs out and is dropped rather than failing the collection, which shows that the
    // parts draw on one allowance in order.
    limits.xml_events = probe.used(ParseBudget::Counter::XmlEvents);
    const ChartMap first_only = collect_chart_parts(parts, limits);
    EXPECT_EQ(keys_of(first_only),
              (std::vector<std::string>{"word/charts/chart1.xml", "charts/chart1.xml"}));
}

}  // namespace
}  // namespace docx_parse
