/*
 * Reads a chart's texts and label settings: the axis list and the category and value axis pair of
 * a plot area, the legend, titles and rich text, and data labels with their per-point labels. Only
 * read_data_labels draws on the value budget, charging one value for each dLbl it examines. Point
 * labels reuse read_data_label_settings for their own flags, and read_chart_text serves both
 * titles and point label text.
 */
#include "ooxml_drawingml/chart/parse/chart_labels_reader.hpp"

#include <span>

#include "ooxml_drawingml/chart/parse/chart_axis_reader.hpp"
#include "ooxml_drawingml/chart/parse/chart_formatting_reader.hpp"

namespace ooxml_drawingml::chart {

namespace {

using platform::xml::XmlNode;

// Every `t` at or below the element, depth first, 64 levels and 100000 at most.
std::vector<const XmlElement*> collect_text_elements(const XmlElement& element) {
    // The explicit stack replaces recursion. Children are pushed in reverse so they are popped in
    // document order. An element at the level cap is still checked but its children are not
    // pushed. The loop ends once MAX_TEXT_ELEMENTS are found.
    std::vector<const XmlElement*> found;
    struct Frame {
        const XmlElement* element;
        int level;
    };
    std::vector<Frame> stack{{&element, 0}};
    while (!stack.empty() && found.size() < MAX_TEXT_ELEMENTS) {
        const Frame frame = stack.back();
        stack.pop_back();
        if (frame.element->local_name() == "t") found.push_back(frame.element);
        if (frame.level >= CHART_SEARCH_LEVELS) continue;
        const auto children = frame.element->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (const XmlElement* child = it->element()) stack.push_back({child, frame.level + 1});
        }
    }
    return found;
}

std::optional<ChartPointLabel> read_point_label(const XmlElement& label) {
    ChartPointLabel out;
    // An idx that is not an unsigned 32-bit integer drops the whole label; a label with no idx is
    // kept without an index.
    if (const XmlElement* idx = first_child(&label, "idx")) {
        const auto index = parse_chart_unsigned(val_of(idx));
        if (!index) return std::nullopt;
        out.index = *index;
    }
    const XmlElement* tx = first_child(&label, "tx");
    out.text = read_chart_text(tx);
    // Runs are kept only when at least one fld appears; plain rich text lives only in text. A "\n"
    // run goes before each paragraph once a run exists, so paragraphs "A" and a field give [A,
    // "\n", field]. An empty first paragraph adds no break. A fld without a type gives an empty
    // run.
    if (const XmlElement* rich = find_descendant(tx, "rich"); rich != nullptr && tx != nullptr) {
        std::vector<ChartLabelRun> runs;
        bool has_field = false;
        for (const XmlElement& paragraph : rich->elements_by_local_name("p")) {
            if (!runs.empty()) runs.push_back(ChartTextRun{"\n"});
            for (const XmlElement& child : paragraph.elements()) {
                if (child.local_name() == "r") {
                    runs.push_back(ChartTextRun{chart_element_text(child)});
                } else if (child.local_name() == "fld") {
                    has_field = true;
                    runs.push_back(
                        ChartFieldRun{std::string(plain_attribute(&child, "type").value_or(""))});
                }
            }
        }
        if (has_field) out.runs = std::move(runs);
    }
    out.labels = read_data_label_settings(label);
    return out;
}

}  // namespace

bool is_axis_element(const XmlElement& element) {
    const std::string_view local = element.local_name();
    return local == "catAx" || local == "valAx" || local == "dateAx" || local == "serAx";
}

// Axes are kept in document order and reading stops at MAX_CHART_AXES; a plot area with no axis
// element gives nothing.
std::optional<std::vector<ChartAxis>> read_axis_list(const XmlElement& plot_area) {
    std::vector<ChartAxis> axes;
    for (const XmlElement& child : plot_area.elements()) {
        if (axes.size() == MAX_CHART_AXES) break;
        if (is_axis_element(child)) axes.push_back(read_chart_axis(child));
    }
    if (axes.empty()) return std::nullopt;
    return axes;
}

// Only the first catAx, else the first dateAx, and the first valAx are read. Category labels are
// copied from the first series, only when it has categories. With neither axis the result is
// nothing.
std::optional<ChartAxes> read_axes(const XmlElement& plot_area,
                                   const std::vector<ChartSeries>& series) {
    ChartAxes axes;
    const XmlElement* category = first_child(&plot_area, "catAx");
    if (category == nullptr) category = first_child(&plot_area, "dateAx");
    if (category != nullptr) {
        ChartAxis axis = read_chart_axis(*category);
        if (!series.empty() && !series.front().categories.empty()) {
            axis.labels = series.front().categories;
        }
        axes.category = std::move(axis);
    }
    if (const XmlElement* value = first_child(&plot_area, "valAx")) {
        axes.value = read_chart_axis(*value);
    }
    if (!axes.category && !axes.value) return std::nullopt;
    return axes;
}

// An unknown or missing legendPos leaves the position unset, and visible keeps its default of
// true. An overlay element with no val, or any val but "false" or "0", turns overlay on.
ChartLegend read_legend(const XmlElement& legend) {
    ChartLegend out;
    const auto position = val_of(first_child(&legend, "legendPos"));
    if (position == "tr") out.position = "topRight";
    if (position == "b") out.position = "bottom";
    if (position == "l") out.position = "left";
    if (position == "r") out.position = "right";
    if (position == "t") out.position = "top";
    if (const XmlElement* overlay = first_child(&legend, "overlay")) {
        const auto value = val_of(overlay);
        out.overlay = value != "false" && value != "0";
    }
    out.text = read_text_properties(first_child(&legend, "txPr"));
    return out;
}

// Rich text wins when it has any non-space text. Otherwise the first child element holding a v
// decides, and white space there gives nothing without trying later children.
std::optional<std::string> read_chart_text(const XmlElement* element) {
    if (element == nullptr) return std::nullopt;
    if (const XmlElement* rich = find_descendant(element, "rich")) {
        std::string joined;
        for (const XmlElement* t : collect_text_elements(*rich)) joined += chart_element_text(*t);
        if (auto text = chart_trimmed_text(joined)) return text;
    }
    // The first `v` below the element (not the element itself).
    for (const XmlElement& child : element->elements()) {
        if (const XmlElement* v = find_descendant(&child, "v")) {
            return chart_trimmed_text(chart_element_text(*v));
        }
    }
    return std::nullopt;
}

ChartDataLabels read_data_label_settings(const XmlElement& labels) {
    ChartDataLabels out;
    out.delete_ = read_chart_flag(&labels, "delete");
    out.showValue = read_chart_flag(&labels, "showVal");
    out.showCategoryName = read_chart_flag(&labels, "showCatName");
    out.showSeriesName = read_chart_flag(&labels, "showSerName");
    out.showPercent = read_chart_flag(&labels, "showPercent");
    out.showLegendKey = read_chart_flag(&labels, "showLegendKey");
    out.showBubbleSize = read_chart_flag(&labels, "showBubbleSize");
    // Separator text is kept untrimmed, so " " is a valid separator; only empty text is left
    // unset.
    if (const XmlElement* separator = first_child(&labels, "separator")) {
        std::string text = chart_element_text(*separator);
        if (!text.empty()) out.separator = std::move(text);
    }
    out.position = val_text(first_child(&labels, "dLblPos"));
    if (const auto format = plain_attribute(first_child(&labels, "numFmt"), "formatCode")) {
        out.numberFormat = std::string(*format);
    }
    out.text = read_text_properties(first_child(&labels, "txPr"));
    return out;
}

std::optional<ChartDataLabels> read_data_labels(const XmlElement* labels, ChartBudget& budget) {
    if (labels == nullptr) return std::nullopt;
    std::vector<ChartPointLabel> points;
    // With no values left, no point labels are read, but the settings still are. At most
    // list_allowance labels are examined, and every examined label is charged afterwards, even
    // ones dropped for a bad idx or past MAX_POINT_LABELS.
    if (budget.values > 0) {
        const std::uint64_t allowed = budget.list_allowance();
        std::uint64_t read = 0;
        for (const XmlElement& label : labels->elements_by_local_name("dLbl")) {
            if (read == allowed) break;
            ++read;
            auto point = read_point_label(label);
            if (point && points.size() < MAX_POINT_LABELS) points.push_back(std::move(*point));
        }
        budget.take_values(read);
    }
    ChartDataLabels out = read_data_label_settings(*labels);
    if (!points.empty()) out.points = std::move(points);
    return out;
}

}  // namespace ooxml_drawingml::chart
