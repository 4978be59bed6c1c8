// Custom outlines with 512 chained guides: one path, then 2048 paths of the
// same frame size. The guides are evaluated once per frame size, so the many
// paths must cost at most twice the single one. Prints one JSON line per
// case and the ratio.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "docx_parse/drawingml/custom_geometry.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/parse_limits.hpp"

namespace {

// Each guide names the one before it, so every backward pass resolves one
// guide: the costliest order for a list of this length.
std::string shape_xml(int paths) {
    std::string xml = R"(<wps:spPr xmlns:wps="w" xmlns:a="a"><a:custGeom><a:gdLst>)";
    xml += R"(<a:gd name="g0" fmla="val 1"/>)";
    for (int i = 1; i < 512; ++i) {
        xml += "<a:gd name=\"g" + std::to_string(i) + "\" fmla=\"+- g" + std::to_string(i - 1) +
               " 1 0\"/>";
    }
    xml += "</a:gdLst><a:pathLst>";
    for (int i = 0; i < paths; ++i) {
        xml += R"(<a:path w="1000" h="1000"><a:moveTo><a:pt x="g511" y="g)" +
               std::to_string(i % 512) + R"("/></a:moveTo></a:path>)";
    }
    xml += "</a:pathLst></a:custGeom></wps:spPr>";
    return xml;
}

double best_seconds(const platform::xml::XmlElement& properties, std::size_t& commands) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const auto path = docx_parse::drawingml::read_custom_geometry(&properties);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        commands = path ? path->size() : 0;
        best = std::min(best, seconds);
    }
    return best;
}

double run(int paths) {
    const std::string xml = shape_xml(paths);
    docx_parse::ParseLimits limits;
    docx_parse::ParseBudget budget(limits);
    auto tree = docx_parse::read_part_tree(xml, "bench.xml", budget);
    if (!tree) {
        std::printf("{\"error\":\"%s\"}\n", tree.error().message().c_str());
        return 0;
    }
    std::size_t commands = 0;
    const double seconds = best_seconds(*tree->root(), commands);
    std::printf("{\"guides\":512,\"paths\":%d,\"commands\":%zu,\"seconds\":%.6f}\n", paths,
                commands, seconds);
    return seconds;
}

}  // namespace

int main() {
    const double one = run(1);
    const double many = run(2048);
    std::printf("{\"ratio_2048_to_1\":%.3f,\"target\":2.0}\n", one > 0 ? many / one : 0.0);
}
