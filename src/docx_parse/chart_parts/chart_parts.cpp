/*
 * Finds the chart parts among a package's parts, parses each one and maps them by path for later
 * lookup. chart_part_path turns a part name into a package path, and only paths under word/charts/
 * ending in .xml are kept. Every part draws on one XML event allowance, so the parts together
 * cannot exceed limits.xml_events. Each parsed chart is stored under its full path and again
 * without the "word/" prefix, both keys sharing one immutable Chart.
 */
#include "docx_parse/chart_parts/chart_parts.hpp"

#include <memory>

#include <utility>
#include <vector>

#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "ooxml_drawingml/chart/parse/chart_part_reader.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_parse {
namespace {

using platform::xml::XmlElement;

bool is_chart_part_path(std::string_view path) {
    // Both the folder prefix and the extension are matched without regard to ASCII case.
    return platform::starts_with_ignoring_ascii_case(path, "word/charts/") &&
           platform::ends_with_ignoring_ascii_case(path, ".xml");
}

}  // namespace

std::expected<std::string, DocxReadError> chart_part_path(std::string_view text) {
    // An empty name gives an empty path, which the chart-path test then rejects.
    if (text.empty()) return std::string();
    while (text.starts_with('/')) text.remove_prefix(1);
    // A "../" target is resolved against the main document part rather than taken literally.
    if (text.starts_with("../")) return resolve_part_target(DEFAULT_MAIN_DOCUMENT_PART, text);
    if (text.starts_with("word/")) return std::string(text);
    // A bare name gains the folder: "charts/chart1.xml" becomes "word/charts/chart1.xml". Leading
    // slashes were stripped first, so "/word/x" is kept as "word/x".
    return std::string("word/").append(text);
}

ChartMap collect_chart_parts(std::span<const NamedPart> parts, const ParseLimits& limits) {
    ChartMap charts;
    std::uint64_t event_allowance = limits.xml_events;
    for (const NamedPart& part : parts) {
        auto path = chart_part_path(part.name);
        if (!path || !is_chart_part_path(*path)) continue;

        // Each part gets only what earlier parts left: with 1000 events and a first part using
        // 300, the next part's budget starts at 700. The subtraction is clamped at 0 so it cannot
        // wrap.
        ParseLimits part_limits = limits;
        part_limits.xml_events = event_allowance;
        ParseBudget budget(part_limits);
        auto tree = read_part_tree(part.bytes, part.name, budget);
        const std::uint64_t charged = budget.used(ParseBudget::Counter::XmlEvents);
        event_allowance = charged < event_allowance ? event_allowance - charged : 0;

        // A part that fails to parse or has no root is skipped quietly, and its events stay
        // charged.
        if (!tree || tree->root() == nullptr) continue;
        auto content = ooxml_drawingml::chart::read_chart_part(*tree->root());
        if (!content) continue;
        auto chart = std::make_shared<Chart>();
        chart->chartType = std::move(content->chartType);
        chart->path = *path;
        chart->title = std::move(content->title);
        chart->legend = std::move(content->legend);
        chart->series = std::move(content->series);
        chart->axes = std::move(content->axes);
        chart->plotGroups = std::move(content->plotGroups);
        chart->axisList = std::move(content->axisList);
        std::shared_ptr<const Chart> shared = std::move(chart);
        charts.insert(*path, shared);
        // The short key lets a lookup by "charts/chart1.xml" reach the same chart as
        // "word/charts/chart1.xml".
        const std::string short_key = path->starts_with("word/") ? path->substr(5) : *path;
        charts.insert(short_key, std::move(shared));
    }
    return charts;
}

}  // namespace docx_parse
