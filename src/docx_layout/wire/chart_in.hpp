#pragma once
// A chart as the build input carries it: the chart block's "chart", handed
// through from the caller's layout input unread until here. Keys are the
// chart model's, reduced to what the drawing uses; words (chart kinds,
// groupings, positions, colours) pass unchecked and numbers get no range
// checks. Every field has a default, so {} is a chart with nothing in it.
//
// Text properties and lines hold exactly the model's fields and are the
// model's records, so construction hands them to the chart geometry as
// they are. The other records differ from the model's in fields, defaults or
// messages and stay their own; their members take the model's names and
// their number lists its form, so construction borrows them field by field.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

using ChartTextIn = ooxml_drawingml::chart::ChartTextProperties;
using ChartLineIn = ooxml_drawingml::chart::ChartLine;

struct ChartDataLabelsIn {
    std::optional<bool> delete_;  // "delete"
    std::optional<bool> show_value;
    std::optional<bool> show_category_name;
    std::optional<bool> show_series_name;
    std::optional<bool> show_percent;
    std::optional<bool> show_legend_key;
    std::optional<bool> show_bubble_size;
    std::optional<std::string> separator;
    std::optional<std::string> position;
    std::optional<std::string> number_format;
    std::optional<ChartTextIn> text;
    bool operator==(const ChartDataLabelsIn&) const = default;
};

struct ChartLegendIn {
    std::optional<std::string> position;
    std::optional<bool> visible;
    bool overlay = false;
    std::optional<ChartTextIn> text;
    bool operator==(const ChartLegendIn&) const = default;
};

struct ChartAxisIn {
    std::optional<std::string> id;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<std::string> axis_type;  // absent: a value axis
    std::optional<double> logarithmic_base;
    bool reversed = false;
    std::optional<double> major_unit;
    std::optional<double> minor_unit;
    std::optional<std::string> major_tick_mark;
    std::optional<std::string> minor_tick_mark;
    bool major_gridlines = false;
    bool minor_gridlines = false;
    std::optional<std::string> cross_between;
    std::optional<std::string> number_format;
    std::optional<std::string> position;
    std::optional<std::string> title;
    bool hidden = false;
    platform::Boxed<ChartTextIn> text;
    platform::Boxed<ChartLineIn> major_gridline_line;
    platform::Boxed<ChartLineIn> minor_gridline_line;
    platform::Boxed<ChartLineIn> line;  // the axis line itself
    bool operator==(const ChartAxisIn&) const = default;
};

// The value axis alone; the model's category member is skipped.
struct ChartAxesIn {
    std::optional<ChartAxisIn> value;
    bool operator==(const ChartAxesIn&) const = default;
};

struct ChartPointIn {
    std::optional<std::uint64_t> index;
    std::optional<double> value;
    std::optional<std::string> color;
    std::optional<platform::json::Value> marker;  // as given; construction reads symbol and size
    std::optional<std::string> label;
    std::optional<double> explosion;
    bool operator==(const ChartPointIn&) const = default;
};

struct ChartSeriesIn {
    std::optional<std::string> name;
    std::vector<std::string> categories;
    std::vector<double> values;
    std::optional<std::string> color;
    std::vector<ChartPointIn> points;
    std::optional<std::string> grouping;
    std::optional<platform::json::Value> marker;  // as given
    std::vector<double> x_values;
    std::vector<double> bubble_sizes;
    bool smooth = false;
    platform::Boxed<ChartDataLabelsIn> data_labels;
    bool operator==(const ChartSeriesIn&) const = default;
};

struct ChartPlotGroupIn {
    std::optional<std::string> chart_type;
    std::optional<std::string> grouping;
    std::vector<ChartSeriesIn> series;
    std::optional<double> overlap;
    std::optional<double> gap_width;
    std::optional<double> hole_size;
    std::optional<double> first_slice_angle;
    bool vary_colors = false;
    std::optional<std::string> scatter_style;
    std::optional<std::string> radar_style;
    std::optional<double> bubble_scale;
    std::optional<std::string> size_represents;
    std::optional<bool> wireframe;
    bool hi_low_lines = false;
    bool up_down_bars = false;
    std::optional<bool> marker;
    std::vector<std::string> axis_ids;
    platform::Boxed<ChartDataLabelsIn> data_labels;
    bool operator==(const ChartPlotGroupIn&) const = default;
};

struct ChartIn {
    std::string chart_type;
    std::optional<std::string> title;
    std::vector<ChartSeriesIn> series;  // the series outside plot groups
    platform::Boxed<ChartLegendIn> legend;
    platform::Boxed<ChartAxesIn> axes;
    std::optional<std::string> description;
    std::optional<bool> decorative;
    std::vector<ChartPlotGroupIn> plot_groups;
    std::vector<ChartAxisIn> axis_list;
    platform::Boxed<ChartTextIn> text;
    platform::Boxed<ChartTextIn> title_text;
    bool operator==(const ChartIn&) const = default;
};

extern const platform::json::RecordCodec<ChartTextIn, 6> CHART_TEXT_IN;
extern const platform::json::RecordCodec<ChartLineIn, 3> CHART_LINE_IN;
extern const platform::json::RecordCodec<ChartDataLabelsIn, 11> CHART_DATA_LABELS_IN;
extern const platform::json::RecordCodec<ChartLegendIn, 4> CHART_LEGEND_IN;
extern const platform::json::RecordCodec<ChartAxisIn, 21> CHART_AXIS_IN;
extern const platform::json::RecordCodec<ChartAxesIn, 1> CHART_AXES_IN;
extern const platform::json::RecordCodec<ChartPointIn, 6> CHART_POINT_IN;
extern const platform::json::RecordCodec<ChartSeriesIn, 11> CHART_SERIES_IN;
extern const platform::json::RecordCodec<ChartPlotGroupIn, 18> CHART_PLOT_GROUP_IN;
extern const platform::json::RecordCodec<ChartIn, 11> CHART_IN;

}  // namespace docx_layout
