// A chart part of 1024 series of 195 points each (the value budget nearly
// spent): the time to read it into the chart model must stay within the
// time of building its XML tree. Prints one JSON line per stage and the
// ratio.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "ooxml_drawingml/chart/parse/chart_part_reader.hpp"

namespace {

// Builds one bar chart part with `series` series, and each series gets a string category cache and
// a numeric value cache of `points` points each. For example, 1024 series of 195 points gives
// 199,680 category points and 199,680 values. Both namespace prefixes are bound to the placeholder
// URIs "c" and "a".
std::string chart_part(int series, int points) {
    std::string xml = R"(<c:chartSpace xmlns:c="c" xmlns:a="a"><c:chart><c:plotArea><c:barChart>)";
    xml += R"(<c:barDir val="col"/><c:grouping val="clustered"/>)";
    for (int s = 0; s < series; ++s) {
        xml += "<c:ser><c:idx val=\"" + std::to_string(s) +
               "\"/><c:tx><c:strRef><c:strCache>"
               "<c:pt idx=\"0\"><c:v>Series " +
               std::to_string(s) +
               "</c:v></c:pt></c:strCache></c:strRef></c:tx><c:cat><c:strRef><c:strCache>";
        // The declared count is written before the points and equals the number of pt elements
        // that follow.
        xml += "<c:ptCount val=\"" + std::to_string(points) + "\"/>";
        for (int p = 0; p < points; ++p) {
            xml += "<c:pt idx=\"" + std::to_string(p) + "\"><c:v>C" + std::to_string(p) +
                   "</c:v></c:pt>";
        }
        xml +=
            "</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:numCache>"
            "<c:formatCode>General</c:formatCode>";
        xml += "<c:ptCount val=\"" + std::to_string(points) + "\"/>";
        for (int p = 0; p < points; ++p) {
            // Point p holds p * 1.5 as std::to_string prints it, so p = 3 gives "4.500000".
            xml += "<c:pt idx=\"" + std::to_string(p) + "\"><c:v>" + std::to_string(p * 1.5) +
                   "</c:v></c:pt>";
        }
        xml += "</c:numCache></c:numRef></c:val></c:ser>";
    }
    xml += R"(<c:axId val="1"/><c:axId val="2"/></c:barChart><c:catAx><c:axId val="1"/></c:catAx>)"
           R"(<c:valAx><c:axId val="2"/></c:valAx></c:plotArea></c:chart></c:chartSpace>)";
    return xml;
}

// Elapsed wall seconds on the steady clock, which is not moved by changes to the system time.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    const std::string xml = chart_part(1024, 195);
    docx_parse::ParseLimits limits;
    // Raises the event cap to the largest unsigned value so that the event count of this large
    // tree cannot stop the read. The other limits keep their defaults.
    limits.xml_events = ~0ULL;
    // Starts each best-of-five minimum at 1e9 seconds so that the first round always replaces it.
    double tree_best = 1e9, read_best = 1e9;
    std::size_t values = 0;
    for (int round = 0; round < 5; ++round) {
        // Each round builds a new budget from the same limits.
        docx_parse::ParseBudget budget(limits);
        auto start = std::chrono::steady_clock::now();
        auto tree = docx_parse::read_part_tree(xml, "chart.xml", budget);
        tree_best = std::min(tree_best, seconds_since(start));
        if (!tree) {
            std::printf("{\"error\":\"%s\"}\n", tree.error().message().c_str());
            return 1;
        }
        start = std::chrono::steady_clock::now();
        // Times only the reading of the model from the already built tree root, not the XML parse.
        const auto content = ooxml_drawingml::chart::read_chart_part(*tree->root());
        read_best = std::min(read_best, seconds_since(start));
        // The count restarts each round, so the printed figure comes from the last round alone. It
        // sums the values of the first plot group's series, which is 199,680 for this part.
        values = 0;
        for (const auto& series : content->plotGroups.front().series)
            values += series.values.size();
    }
    std::printf("{\"bytes\":%zu,\"series\":1024,\"values\":%zu,\"tree_s\":%.6f,\"read_s\":%.6f}\n",
                xml.size(), values, tree_best, read_best);
    // A ratio below the 1.0 target passes: a read of 0.030 s against a tree of 0.040 s prints
    // 0.750.
    std::printf("{\"ratio_read_to_tree\":%.3f,\"target\":1.0}\n", read_best / tree_best);
}
