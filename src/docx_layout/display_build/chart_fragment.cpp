/*
 * Turns a chart block's wire data into the chart library's geometry input and appends the
 * primitives for one fragment. push_chart_fragment converts the top-level series, each plot group
 * with its group-level data labels merged into its series, the axes and the legend; then it fills
 * metadata with positions, block identity, content-control attributes and an accessible label,
 * calls append_chart_primitives, and tags only the primitives it added. merge_data_labels resolves
 * each label setting from the series first and the group second, and chart_fragment_point_labels
 * attaches per-point labels under those settings.
 */
#include "docx_layout/display_build/chart_fragment.hpp"

#include <algorithm>
#include <vector>

#include "docx_layout/chart/chart_display_primitives.hpp"
#include "docx_layout/display_build/block_index.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

namespace chart = ooxml_drawingml::chart;
namespace json = platform::json;

namespace {

// Size is read from any numeric JSON kind and symbol only from a string: {"size": 7} gives size 7
// and no symbol, while {"size": "big"} with no symbol gives no marker at all.
std::optional<chart::ChartMarker> chart_fragment_marker(const std::optional<json::Value>& value) {
    if (!value || !value->is_object()) return std::nullopt;
    chart::ChartMarker marker;
    if (const json::Value* size = value->find("size")) {
        switch (size->kind()) {
            case json::Kind::Unsigned:
                marker.size = static_cast<double>(size->as_unsigned());
                break;
            case json::Kind::Negative:
                marker.size = static_cast<double>(size->as_negative());
                break;
            case json::Kind::Float:
                marker.size = size->as_float();
                break;
            default:
                break;
        }
    }
    if (const json::Value* symbol = value->find("symbol"); symbol && symbol->is_string())
        marker.symbol = std::string(symbol->as_string());
    if (!marker.size && !marker.symbol) return std::nullopt;
    return marker;
}

// Any unlisted type, the empty one included, falls back to "column chart"; "ofPie" counts as a
// pie.
std::string_view chart_fragment_kind(std::string_view type) {
    if (type == "bar") return "bar chart";
    if (type == "pie" || type == "ofPie") return "pie chart";
    if (type == "line") return "line chart";
    if (type == "area") return "area chart";
    if (type == "radar") return "radar chart";
    if (type == "stock") return "stock chart";
    if (type == "bubble") return "bubble chart";
    if (type == "scatter") return "scatter chart";
    if (type == "surface") return "surface chart";
    if (type == "doughnut") return "doughnut chart";
    return "column chart";
}

// The longest of the four lists: 3 categories with 5 values gives 5.
std::size_t chart_fragment_categories(const ChartSeriesIn& series) {
    return std::max({series.categories.size(), series.values.size(), series.x_values.size(),
                     series.bubble_sizes.size()});
}

// Whether the labels of a series are deleted: the series' own `delete`
// when it states one, else its group's.
bool chart_fragment_labels_deleted(const ChartDataLabelsIn* group,
                                   const ChartDataLabelsIn* series) {
    // A series' explicit false overrides its group's true.
    if (series && series->delete_) return *series->delete_;
    return group && group->delete_.value_or(false);
}

// The custom labels of the series' indexed points: every such point with
// the settings given, else only those with a text of their own. A point's
// text shows without any settings, so a series without them still holds
// its points' labels, under settings that show nothing else; deleted
// labels take the points' own texts with them. `settings` may be the
// series' own: its points are set only at the end.
void chart_fragment_point_labels(const ChartSeriesIn& in, const ChartDataLabelsIn* group,
                                 const chart::ChartDataLabels* settings,
                                 chart::ChartSeries& series) {
    const ChartDataLabelsIn* own = in.data_labels ? &*in.data_labels : nullptr;
    if (chart_fragment_labels_deleted(group, own)) return;
    std::vector<chart::ChartPointLabel> points;
    for (const ChartPointIn& point : in.points) {
        // Points without an index are skipped; without settings, so are points without a text of
        // their own.
        if (!point.index || (!settings && !point.label)) continue;
        chart::ChartPointLabel label{.index = static_cast<double>(*point.index),
                                     .text = point.label};
        if (settings) label.labels = *settings;
        points.push_back(std::move(label));
    }
    if (points.empty()) return;
    // An empty settings object is created only to carry the points.
    if (!series.dataLabels) series.dataLabels = chart::ChartDataLabels{};
    series.dataLabels->points = std::move(points);
}

// The series of a plot group, its points carrying the merged settings.
chart::ChartSeries chart_fragment_group_series(const ChartSeriesIn& in,
                                               const ChartDataLabelsIn* group) {
    // convert_chart_series already set labels from the series alone; both the settings and the
    // point labels are replaced here with the group-aware ones.
    chart::ChartSeries series = convert_chart_series(in);
    series.dataLabels = merge_data_labels(group, in.data_labels ? &*in.data_labels : nullptr);
    chart_fragment_point_labels(in, group, series.dataLabels ? &*series.dataLabels : nullptr,
                                series);
    return series;
}

chart::ChartAxis chart_fragment_axis(const ChartAxisIn& in) {
    chart::ChartAxis axis;
    axis.id = in.id;
    axis.title = in.title;
    axis.min = in.min;
    axis.max = in.max;
    // A missing type or "value" gives "value", "date" and "series" stay as named, and anything
    // else becomes "category".
    if (!in.axis_type || *in.axis_type == "value")
        axis.axisType = "value";
    else if (*in.axis_type == "date")
        axis.axisType = "date";
    else if (*in.axis_type == "series")
        axis.axisType = "series";
    else
        axis.axisType = "category";
    axis.position = in.position;
    axis.crossBetween = in.cross_between;
    axis.majorUnit = in.major_unit;
    axis.minorUnit = in.minor_unit;
    axis.logarithmicBase = in.logarithmic_base;
    axis.reversed = in.reversed;
    axis.numberFormat = in.number_format;
    axis.majorTickMark = in.major_tick_mark;
    axis.minorTickMark = in.minor_tick_mark;
    axis.hidden = in.hidden;
    axis.majorGridlines = in.major_gridlines;
    axis.minorGridlines = in.minor_gridlines;
    axis.majorGridlineLine = in.major_gridline_line;
    axis.minorGridlineLine = in.minor_gridline_line;
    axis.line = in.line;
    axis.text = in.text;
    return axis;
}

}  // namespace

std::optional<chart::ChartDataLabels> merge_data_labels(const ChartDataLabelsIn* group,
                                                        const ChartDataLabelsIn* series) {
    if (!group && !series) return std::nullopt;
    // A series field wins only when it is engaged; otherwise the group's, else an empty value.
    // Series show_value unset and group true gives true.
    const auto pick = [&](auto member) {
        using Field = std::remove_cvref_t<decltype(series->*member)>;
        if (series && (series->*member)) return Field(series->*member);
        return group ? Field(group->*member) : Field{};
    };
    // Deletion is checked before any flag is read, so deleted labels give none whatever they show.
    if (chart_fragment_labels_deleted(group, series)) return std::nullopt;
    chart::ChartDataLabels labels;
    labels.showValue = pick(&ChartDataLabelsIn::show_value).value_or(false);
    labels.showCategoryName = pick(&ChartDataLabelsIn::show_category_name).value_or(false);
    labels.showSeriesName = pick(&ChartDataLabelsIn::show_series_name).value_or(false);
    labels.showPercent = pick(&ChartDataLabelsIn::show_percent).value_or(false);
    labels.showLegendKey = pick(&ChartDataLabelsIn::show_legend_key).value_or(false);
    labels.showBubbleSize = pick(&ChartDataLabelsIn::show_bubble_size).value_or(false);
    labels.separator = pick(&ChartDataLabelsIn::separator);
    labels.numberFormat = pick(&ChartDataLabelsIn::number_format);
    labels.position = pick(&ChartDataLabelsIn::position);
    labels.text = pick(&ChartDataLabelsIn::text);
    return labels;
}

chart::ChartSeries convert_chart_series(const ChartSeriesIn& in) {
    chart::ChartSeries series;
    series.name = in.name;
    // A missing color becomes the empty string.
    series.color = in.color.value_or("");
    series.grouping = in.grouping;
    series.smooth = in.smooth;
    series.values = in.values;
    series.categories = in.categories;
    series.xValues = in.x_values;
    series.bubbleSizes = in.bubble_sizes;
    if (!in.points.empty()) {
        std::vector<chart::ChartPoint> points;
        points.reserve(in.points.size());
        for (const ChartPointIn& point : in.points)
            points.push_back({.index = point.index ? std::optional<double>(
                                                         static_cast<double>(*point.index))
                                                   : std::nullopt,
                              .explosion = point.explosion,
                              .color = point.color,
                              .value = point.value,
                              .marker = chart_fragment_marker(point.marker)});
        series.points = std::move(points);
    }
    series.marker = chart_fragment_marker(in.marker);
    // Series-only settings; inside a plot group chart_fragment_group_series replaces them with the
    // merged ones.
    series.dataLabels = merge_data_labels(nullptr, in.data_labels ? &*in.data_labels : nullptr);
    // With no settings, only points with a text of their own get labels.
    chart_fragment_point_labels(in, nullptr, nullptr, series);
    return series;
}

std::string chart_accessible_label(const ChartIn& chart) {
    // A missing or empty title reads "Untitled chart".
    const std::string title = chart.title && !chart.title->empty() ? *chart.title : "Untitled chart";
    std::string_view kind;
    // More than one plot group reads as a combo; a single group's own type overrides the chart's.
    if (chart.plot_groups.size() > 1) {
        kind = "combo chart";
    } else {
        std::string_view type = chart.chart_type;
        if (chart.plot_groups.size() == 1 && chart.plot_groups[0].chart_type)
            type = *chart.plot_groups[0].chart_type;
        kind = chart_fragment_kind(type);
    }
    // Series are counted from the top level when there are any, else summed over the groups, and
    // categories take the maximum over all of them: groups of 2 and 1 series whose longest list
    // has 4 entries give "3 series, 4 categories".
    std::size_t series = chart.series.size();
    std::size_t categories = 0;
    if (series != 0) {
        for (const ChartSeriesIn& one : chart.series)
            categories = std::max(categories, chart_fragment_categories(one));
    } else {
        for (const ChartPlotGroupIn& group : chart.plot_groups) {
            series += group.series.size();
            for (const ChartSeriesIn& one : group.series)
                categories = std::max(categories, chart_fragment_categories(one));
        }
    }
    return title + ", " + std::string(kind) + ", " + std::to_string(series) + " series, " +
           std::to_string(categories) + " categories";
}

void push_chart_fragment(std::vector<Primitive>& primitives, const ChartFragmentIn& fragment,
                         const ChartBlockIn& block) {
    // Marks where this chart's primitives begin, so tag_content_controls touches only them.
    const std::size_t start = primitives.size();
    const ChartIn& in = block.chart;

    std::vector<chart::ChartSeries> series;
    series.reserve(in.series.size());
    for (const ChartSeriesIn& one : in.series) series.push_back(convert_chart_series(one));
    std::vector<chart::ChartPlotGroup> groups;
    groups.reserve(in.plot_groups.size());
    for (const ChartPlotGroupIn& group_in : in.plot_groups) {
        chart::ChartPlotGroup group;
        group.chartType = group_in.chart_type;
        group.grouping = group_in.grouping;
        group.overlap = group_in.overlap;
        group.gapWidth = group_in.gap_width;
        group.axisIds = group_in.axis_ids;
        group.varyColors = group_in.vary_colors;
        group.firstSliceAngle = group_in.first_slice_angle;
        group.holeSize = group_in.hole_size;
        group.scatterStyle = group_in.scatter_style;
        group.radarStyle = group_in.radar_style;
        group.bubbleScale = group_in.bubble_scale;
        group.sizeRepresents = group_in.size_represents;
        group.wireframe = group_in.wireframe;
        group.hiLowLines = group_in.hi_low_lines;
        group.upDownBars = group_in.up_down_bars;
        group.marker = group_in.marker;
        const ChartDataLabelsIn* labels = group_in.data_labels ? &*group_in.data_labels : nullptr;
        // Group-level labels are merged with no series, so only the group's settings apply.
        group.dataLabels = merge_data_labels(labels, nullptr);
        group.series.reserve(group_in.series.size());
        for (const ChartSeriesIn& one : group_in.series)
            group.series.push_back(chart_fragment_group_series(one, labels));
        groups.push_back(std::move(group));
    }
    std::vector<chart::ChartAxis> axes;
    axes.reserve(in.axis_list.size());
    for (const ChartAxisIn& axis : in.axis_list) axes.push_back(chart_fragment_axis(axis));
    std::optional<chart::ChartLegend> legend;
    if (in.legend)
        legend = chart::ChartLegend{.position = in.legend->position,
                                    .visible = in.legend->visible.value_or(true),
                                    .overlay = in.legend->overlay,
                                    .text = in.legend->text};

    // The text, title text and legend are held by pointer, so their sources must outlive
    // append_chart_primitives; they do, as it is called in this scope.
    chart::ChartGeometryInput view;
    view.chartType = in.chart_type;
    view.series = series;
    view.plotGroups = groups;
    view.axisList = axes;
    view.text = in.text ? &*in.text : nullptr;
    view.titleText = in.title_text ? &*in.title_text : nullptr;
    view.legend = legend ? &*legend : nullptr;
    if (in.title) view.title = *in.title;
    // The chart's own bounds reach groups that name no axis; its axis titles
    // stay out: a page draws only the titles its axis records carry.
    if (in.axes && in.axes->value) {
        view.valueAxisMin = in.axes->value->min;
        view.valueAxisMax = in.axes->value->max;
    }

    PrimitiveMetadata metadata;
    // The first position present in order: the fragment's doc, the fragment's pm, the block's doc,
    // then the block's pm.
    metadata.doc_start = fragment.doc_start   ? fragment.doc_start
                         : fragment.pm_start  ? fragment.pm_start
                         : block.doc_start    ? block.doc_start
                                              : block.pm_start;
    metadata.doc_end = fragment.doc_end   ? fragment.doc_end
                       : fragment.pm_end  ? fragment.pm_end
                       : block.doc_end    ? block.doc_end
                                          : block.pm_end;
    BlockIdentity identity = block_identity(fragment.block_id);
    metadata.block_id = std::move(identity.block_id);
    metadata.block_key = std::move(identity.block_key);
    // Content-control attributes come from the last group, given the number of groups, and the
    // path from all of them.
    if (!block.sdt_groups.empty()) {
        metadata.sdt = sdt_attrs_from_group(block.sdt_groups.back(), block.sdt_groups.size());
        metadata.sdt_path = sdt_path_from_groups(block.sdt_groups);
    }
    metadata.chart = ChartA11yAttrs{.label = chart_accessible_label(in)};
    metadata.aria_label = in.title;
    metadata.aria_description = in.description;
    // Set only for an explicit true; otherwise left as it is.
    if (in.decorative == true) metadata.decorative = true;

    // A fragment size of zero or less falls back to the block's.
    const chart::ChartRect rect{.x = fragment.x,
                                .y = fragment.y,
                                .width = fragment.width > 0 ? fragment.width : block.width,
                                .height = fragment.height > 0 ? fragment.height : block.height};
    append_chart_primitives(view, rect, metadata, primitives);
    tag_content_controls(primitives, start, block.sdt_groups);
}

}  // namespace docx_layout
