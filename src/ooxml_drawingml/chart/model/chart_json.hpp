#pragma once
// The JSON form of the chart records: one field table each, from which the
// value tree, the text and the three readers follow. `Chart` itself, which
// also holds the drawing's frame, is described beside the document model.

#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "platform/json/member_holder.hpp"
#include "platform/json/record.hpp"

// A chart's shared data is always there; reading makes a fresh value.
template <class T>
struct platform::json::MemberHolder<ooxml_drawingml::chart::SharedValue<T>> {
    using value_type = T;
    static constexpr bool optional = false;
    static bool engaged(const ooxml_drawingml::chart::SharedValue<T>&) { return true; }
    static const T& get(const ooxml_drawingml::chart::SharedValue<T>& m) { return *m; }
    static ooxml_drawingml::chart::SharedValue<T> make(T&& v) {
        return ooxml_drawingml::chart::SharedValue<T>(std::move(v));
    }
};

namespace ooxml_drawingml::chart {

namespace json = platform::json;

extern const json::RecordCodec<ChartTextProperties, 6> CHART_TEXT_PROPERTIES;
extern const json::RecordCodec<ChartLine, 3> CHART_LINE;
extern const json::RecordCodec<ChartLegend, 4> CHART_LEGEND;
extern const json::RecordCodec<ChartMarker, 3> CHART_MARKER;
extern const json::RecordCodec<ChartDataLabels, 12> CHART_DATA_LABELS;
extern const json::RecordCodec<ChartPointLabel, 4> CHART_POINT_LABEL;
extern const json::RecordCodec<ChartAxis, 26> CHART_AXIS;
extern const json::RecordCodec<ChartPoint, 3> CHART_POINT;
extern const json::RecordCodec<ChartSeries, 18> CHART_SERIES;
extern const json::RecordCodec<ChartPlotGroup, 19> CHART_PLOT_GROUP;
extern const json::RecordCodec<ChartAxes, 2> CHART_AXES;
extern const json::ListCodec<ChartSeries> CHART_SERIES_LIST;
extern const json::ListCodec<ChartPlotGroup> CHART_PLOT_GROUP_LIST;
extern const json::ListCodec<ChartAxis> CHART_AXIS_LIST;

}  // namespace ooxml_drawingml::chart
