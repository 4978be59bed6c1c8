/*
 * Turns one chart part's element tree into ChartContent. It picks the plot area's chart-type
 * children, up to MAX_PLOT_GROUPS, and reads each one as a plot group; every group's series draw
 * on a single ChartBudget. Once all groups are read, groups that colour by point get default
 * palette points. Groups are read in document order, and each learns how many series came before
 * it, so palette numbering runs across the whole chart. The chart type, series summary, axes,
 * title and legend are then derived from the finished groups and the plot area.
 */
#include "ooxml_drawingml/chart/parse/chart_part_reader.hpp"

#include <array>
#include <cmath>
#include <set>
#include <utility>

#include "ooxml_drawingml/chart/model/chart_budget.hpp"
#include "ooxml_drawingml/chart/parse/chart_formatting_reader.hpp"
#include "ooxml_drawingml/chart/parse/chart_labels_reader.hpp"
#include "ooxml_drawingml/chart/parse/chart_series_reader.hpp"
#include "ooxml_drawingml/chart/scale/chart_colors.hpp"

namespace ooxml_drawingml::chart {

namespace {

// Caps how many ser children shows_data_labels looks at, so a group with very many series costs
// bounded work; series past the cap never turn labels on.
constexpr std::size_t MAX_LABEL_FLAG_SERIES = 1024;

// The local name with every "3DChart" read as "Chart".
std::string flat_kind_name(std::string_view local) {
    std::string name(local);
    // Searching resumes where the replacement was made, and "Chart" holds no "3DChart", so the
    // loop ends. For example, "bar3DChart" becomes "barChart", which lets 3-D kinds share the 2-D
    // names below.
    for (std::size_t at = name.find("3DChart"); at != std::string::npos;
         at = name.find("3DChart", at)) {
        name.replace(at, 7, "Chart");
    }
    return name;
}

// A missing varyColors counts as true, and so does one whose val is absent or is anything but
// "false" or "0".
bool read_vary_colors(const XmlElement& group) {
    const XmlElement* vary = first_child(&group, "varyColors");
    if (vary == nullptr) return true;
    const auto value = val_of(vary);
    return value != "false" && value != "0";
}

// Labels count as shown unless a delete child has val "1"; no delete child means shown.
bool data_labels_shown(const XmlElement& labels) {
    return val_of(first_child(&labels, "delete")) != "1";
}

// True when the group's own dLbls is shown, else when any of the first MAX_LABEL_FLAG_SERIES
// series has a shown dLbls. A deleted group-level dLbls does not hide series-level ones.
bool shows_data_labels(const XmlElement& group) {
    if (const XmlElement* labels = first_child(&group, "dLbls");
        labels && data_labels_shown(*labels)) {
        return true;
    }
    std::size_t visited = 0;
    for (const XmlElement& ser : group.elements_by_local_name("ser")) {
        if (visited++ == MAX_LABEL_FLAG_SERIES) break;
        if (const XmlElement* labels = first_child(&ser, "dLbls");
            labels && data_labels_shown(*labels)) {
            return true;
        }
    }
    return false;
}

// The series are read first, with the axis ids and grouping in their context. Only then is the
// series budget lowered by the count read, because read_chart_series does not lower it itself.
// Data labels come last and draw on what remains of the value budget.
ChartPlotGroup read_plot_group(const XmlElement& element, std::uint64_t first_position,
                               ChartBudget& budget) {
    ChartPlotGroup group;
    // An unrecognised grouping name leaves grouping unset rather than failing.
    if (const auto grouping = val_of(first_child(&element, "grouping")))
        if (const auto known = ChartGroupingName::find(*grouping)) group.grouping = *known;
    // At most MAX_GROUP_AXIS_IDS ids are kept, and axId elements with a missing or empty val are
    // skipped.
    for (const XmlElement& id : element.elements_by_local_name("axId")) {
        if (group.axisIds.size() == MAX_GROUP_AXIS_IDS) break;
        const auto value = val_of(&id);
        if (value && !value->empty()) group.axisIds.emplace_back(*value);
    }
    SeriesGroupContext context;
    context.varies_colors_by_point = varies_colors_by_point(element);
    context.axis_ids = group.axisIds;
    context.grouping = group.grouping;
    context.first_position = first_position;
    group.series = read_chart_series(element, context, budget);
    budget.take_series(group.series.size());
    group.chartType = chart_kind_name(element);
    group.overlap = val_number(first_child(&element, "overlap"));
    group.gapWidth = val_number(first_child(&element, "gapWidth"));
    group.varyColors = read_vary_colors(element);
    group.firstSliceAngle = val_number(first_child(&element, "firstSliceAng"));
    group.holeSize = val_number(first_child(&element, "holeSize"));
    group.showDataLabels = shows_data_labels(element);
    group.scatterStyle =
        val_one_of(first_child(&element, "scatterStyle"),
                   {"none", "line", "marker", "smooth", "lineMarker", "smoothMarker"});
    group.radarStyle =
        val_one_of(first_child(&element, "radarStyle"), {"standard", "marker", "filled"});
    group.bubbleScale = val_number(first_child(&element, "bubbleScale"));
    group.sizeRepresents = val_one_of(first_child(&element, "sizeRepresents"), {"area", "w"});
    group.wireframe = read_chart_flag(&element, "wireframe");
    // These two count as on whenever their element is present, whatever it holds.
    group.hiLowLines = first_child(&element, "hiLowLines") != nullptr;
    group.upDownBars = first_child(&element, "upDownBars") != nullptr;
    group.marker = read_chart_flag(&element, "marker");
    group.dataLabels = read_data_labels(first_child(&element, "dLbls"), budget);
    return group;
}

// Points of every finite value that has no point yet, in palette colours.
void add_default_point_colors(const XmlElement& element, ChartPlotGroup& group,
                              ChartBudget& budget) {
    // The ser elements and group.series are walked in step. The vector holds the ser children in
    // order but may stop short under the series budget, hence the break once every read series has
    // been paired.
    std::size_t position = 0;
    for (const XmlElement& ser : element.elements_by_local_name("ser")) {
        if (position == group.series.size()) break;
        ChartSeries& series = group.series[position++];
        // A series with its own shape fill keeps its colour; only series without one get per-point
        // palette colours.
        if (read_shape_fill_color(ser)) continue;
        std::set<double> taken;
        if (series.points) {
            for (const ChartPoint& point : *series.points) {
                if (point.index) taken.insert(*point.index);
            }
        }
        // At most the value budget left on entry is appended, and exactly that many values are
        // charged afterwards. Example: values [3, NaN, 5] with an existing point at index 2 append
        // one point, at index 0, in default_series_color(0); index 1 is not finite and index 2 is
        // taken.
        const std::uint64_t allowed = budget.values;
        std::uint64_t appended = 0;
        std::vector<ChartPoint> points = series.points.value_or(std::vector<ChartPoint>{});
        for (std::size_t i = 0; i < series.values.size() && appended < allowed; ++i) {
            if (!std::isfinite(series.values[i]) || taken.contains(double(i))) continue;
            ChartPoint point;
            point.index = double(i);
            point.color = default_series_color(i);
            points.push_back(std::move(point));
            ++appended;
        }
        budget.take_values(appended);
        // An empty list becomes no points at all rather than an empty vector.
        if (points.empty()) {
            series.points.reset();
        } else {
            series.points = std::move(points);
        }
    }
}

// Folds a group kind to one of five chart types. bar, column, line, pie and doughnut pass through,
// ofPie becomes pie, and any other kind, or none, becomes line.
std::string chart_type_of(const std::optional<std::string>& kind) {
    if (kind == "bar" || kind == "column" || kind == "line" || kind == "pie" ||
        kind == "doughnut") {
        return *kind;
    }
    if (kind == "ofPie") return "pie";
    return "line";
}

}  // namespace

// barChart splits by its barDir child: val "bar" gives "bar", and anything else, including no
// barDir, gives "column". Other names map through KINDS after 3-D names are flattened. An unknown
// name gives nothing, which read_chart_part uses to skip children that are not groups.
std::optional<std::string> chart_kind_name(const XmlElement& element) {
    const std::string name = flat_kind_name(element.local_name());
    if (name == "barChart") {
        return val_of(first_child(&element, "barDir")) == "bar" ? "bar" : "column";
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> KINDS{{
        {"lineChart", "line"},
        {"pieChart", "pie"},
        {"ofPieChart", "ofPie"},
        {"doughnutChart", "doughnut"},
        {"areaChart", "area"},
        {"scatterChart", "scatter"},
        {"bubbleChart", "bubble"},
        {"radarChart", "radar"},
        {"stockChart", "stock"},
        {"surfaceChart", "surface"},
    }};
    for (const auto& [element_name, kind] : KINDS) {
        if (name == element_name) return std::string(kind);
    }
    return std::nullopt;
}

// varyColors must not be off. Then pie, ofPie and doughnut groups, 3-D forms included, always
// vary; a bar group varies only with exactly one ser child; and every other kind never does.
bool varies_colors_by_point(const XmlElement& element) {
    if (!read_vary_colors(element)) return false;
    const std::string name = flat_kind_name(element.local_name());
    if (name == "pieChart" || name == "ofPieChart" || name == "doughnutChart") return true;
    if (name != "barChart") return false;
    std::size_t series = 0;
    // Counting stops at the second series, so a large group is not walked to its end.
    for ([[maybe_unused]] const XmlElement& ser : element.elements_by_local_name("ser")) {
        if (++series > 1) return false;
    }
    return series == 1;
}

std::optional<ChartContent> read_chart_part(const XmlElement& root) {
    const XmlElement* plot_area = find_descendant(&root, "plotArea");
    if (plot_area == nullptr) return std::nullopt;
    // Plot-area children that name no chart kind, such as axis elements, are skipped, and at most
    // MAX_PLOT_GROUPS groups are taken.
    std::vector<const XmlElement*> group_elements;
    for (const XmlElement& child : plot_area->elements()) {
        if (group_elements.size() == MAX_PLOT_GROUPS) break;
        if (chart_kind_name(child)) group_elements.push_back(&child);
    }
    if (group_elements.empty()) return std::nullopt;

    // One budget spans the whole part, so later groups get only what earlier ones leave.
    ChartBudget budget;
    ChartContent content;
    // A running count of series read, passed to each group as the chart-wide position of its first
    // series. For example, groups with 2 and 3 series get first positions 0 and 2.
    std::uint64_t series_read = 0;
    for (const XmlElement* element : group_elements) {
        content.plotGroups.push_back(read_plot_group(*element, series_read, budget));
        series_read += content.plotGroups.back().series.size();
    }
    // Point colours come in a second pass, after every group has drawn its series and labels from
    // the budget, so they get only what is left.
    for (std::size_t i = 0; i < group_elements.size(); ++i) {
        if (varies_colors_by_point(*group_elements[i])) {
            add_default_point_colors(*group_elements[i], content.plotGroups[i], budget);
        }
    }
    // The chart type follows the first group only; group_elements is known to be non-empty here,
    // so front() exists.
    content.chartType = chart_type_of(content.plotGroups.front().chartType);
    content.series = chart_series_summary(content.plotGroups);
    // Axes are read from the plot area, and the category axis takes its labels from the summary's
    // first series.
    content.axisList = read_axis_list(*plot_area);
    content.axes = read_axes(*plot_area, content.series);
    // Only the chart's own title: an axis title further down is not one.
    content.title = read_chart_text(first_child(first_child(&root, "chart"), "title"));
    // The legend is searched anywhere below the root, not only among its direct children.
    if (const XmlElement* legend = find_descendant(&root, "legend")) {
        content.legend = read_legend(*legend);
    } else {
        // A part without a legend element shows no legend.
        content.legend = ChartLegend{.visible = false};
    }
    return content;
}

}  // namespace ooxml_drawingml::chart
