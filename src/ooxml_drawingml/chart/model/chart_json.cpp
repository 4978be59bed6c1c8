/*
 * Builds the JSON codecs for the chart model: record codecs that name each field and give the
 * codec for its value, list codecs over them, and helpers for grouping names and label runs.
 * Codecs nest by reference. Data labels and point labels nest in each other, so CHART_DATA_LABELS,
 * POINT_LABELS and CHART_POINT_LABEL form a cycle. Every codec is constinit, so none depends on a
 * run-time start-up order. Some fields match how the drawing code reads them: left_off fields such
 * as wireframe and scatterStyle are tested for presence there, while defaulted ones such as
 * hiLowLines are read as plain bools.
 */
#include "ooxml_drawingml/chart/model/chart_json.hpp"

#include "platform/json/open_name_codec.hpp"
#include "platform/json/union.hpp"

namespace ooxml_drawingml::chart {

namespace {

// Used for the grouping field of both series and plot groups.
constinit const json::OpenNameCodec<ChartGroupingName> CHART_GROUPING;

// A run of a point label is written as its text alone, under its kind.
template <class Run>
struct RunTextCodec final : json::Codec<Run> {
    constexpr RunTextCodec() = default;
    // Reading sets only the run's text; any other member of the out run keeps what it held before.
    std::expected<void, json::Error> read(json::Source& source, Run& out) const override {
        return json::STR.read(source, out.text);
    }
    // A run's JSON value is a bare string that holds nothing else of the run.
    json::Value to_value(const Run& run) const override { return json::STR.to_value(run.text); }
    void write(json::TextWriter& writer, const Run& run) const override {
        json::STR.write(writer, run.text);
    }
};

constinit const RunTextCodec<ChartTextRun> TEXT_RUN;
constinit const RunTextCodec<ChartFieldRun> FIELD_RUN;
// A label run is one of two alternatives, "text" or "field", each carried as its text alone. Only
// the alternative's name tells a field run from a text run.
constinit const auto LABEL_RUN = json::external<ChartLabelRun>(
    "ChartLabelRun", json::alt("text", TEXT_RUN), json::alt("field", FIELD_RUN));
constinit const auto LABEL_RUNS = json::list_of<ChartLabelRun>(LABEL_RUN);
// POINT_LABELS and POINTS refer to CHART_POINT_LABEL and CHART_POINT, which are defined further
// down.
constinit const auto POINT_LABELS = json::list_of<ChartPointLabel>(CHART_POINT_LABEL);
constinit const auto POINTS = json::list_of<ChartPoint>(CHART_POINT);
constinit const auto TEXTS = json::list_of<std::string>(json::STR);
// Elements use F64_OR_NAN rather than the F64 used for single numbers. draw_scatter and
// draw_bubbles test each x value and bubble size with std::isfinite before using it.
constinit const auto VALUES = json::list_of<double>(json::F64_OR_NAN);

}  // namespace

using Text = ChartTextProperties;
// The second template argument equals the number of fields listed, here 6. Adding or removing a
// field means changing both.
constinit const json::RecordCodec<Text, 6> CHART_TEXT_PROPERTIES = json::record<Text>(
    "ChartTextProperties", json::field<&Text::font>("font", json::STR).left_off(),
    json::field<&Text::sizePt>("sizePt", json::F64).left_off(),
    json::field<&Text::bold>("bold", json::BOOL).left_off(),
    json::field<&Text::italic>("italic", json::BOOL).left_off(),
    json::field<&Text::color>("color", json::STR).left_off(),
    json::field<&Text::spacingPt>("spacingPt", json::F64).left_off());

constinit const json::RecordCodec<ChartLine, 3> CHART_LINE =
    json::record<ChartLine>("ChartLine", json::field<&ChartLine::none>("none", json::BOOL),
                            json::field<&ChartLine::color>("color", json::STR).left_off(),
                            json::field<&ChartLine::widthEmu>("widthEmu", json::F64).left_off());

// overlay is the only field in these codecs marked omit_false.
constinit const json::RecordCodec<ChartLegend, 4> CHART_LEGEND = json::record<ChartLegend>(
    "ChartLegend", json::field<&ChartLegend::position>("position", json::STR),
    json::field<&ChartLegend::visible>("visible", json::BOOL),
    json::field<&ChartLegend::overlay>("overlay", json::BOOL).defaulted().omit_false(),
    json::field<&ChartLegend::text>("text", CHART_TEXT_PROPERTIES).left_off());

constinit const json::RecordCodec<ChartMarker, 3> CHART_MARKER =
    json::record<ChartMarker>("ChartMarker", json::field<&ChartMarker::symbol>("symbol", json::STR),
                              json::field<&ChartMarker::size>("size", json::F64),
                              json::field<&ChartMarker::color>("color", json::STR).left_off());

using Labels = ChartDataLabels;
// Used at series level, at plot group level and inside every point label, so any change here
// reaches all three.
constinit const json::RecordCodec<Labels, 12> CHART_DATA_LABELS = json::record<Labels>(
    "ChartDataLabels", json::field<&Labels::delete_>("delete", json::BOOL).left_off(),
    json::field<&Labels::showValue>("showValue", json::BOOL).left_off(),
    json::field<&Labels::showCategoryName>("showCategoryName", json::BOOL).left_off(),
    json::field<&Labels::showSeriesName>("showSeriesName", json::BOOL).left_off(),
    json::field<&Labels::showPercent>("showPercent", json::BOOL).left_off(),
    json::field<&Labels::showLegendKey>("showLegendKey", json::BOOL).left_off(),
    json::field<&Labels::showBubbleSize>("showBubbleSize", json::BOOL).left_off(),
    json::field<&Labels::separator>("separator", json::STR).left_off(),
    json::field<&Labels::position>("position", json::STR).left_off(),
    json::field<&Labels::numberFormat>("numberFormat", json::STR).left_off(),
    json::field<&Labels::text>("text", CHART_TEXT_PROPERTIES).left_off(),
    json::field<&Labels::points>("points", POINT_LABELS).left_off());

using PointLabel = ChartPointLabel;
constinit const json::RecordCodec<PointLabel, 4> CHART_POINT_LABEL = json::record<PointLabel>(
    "ChartPointLabel", json::field<&PointLabel::index>("index", json::F64).left_off(),
    json::field<&PointLabel::text>("text", json::STR).left_off(),
    json::field<&PointLabel::runs>("runs", LABEL_RUNS).left_off(),
    json::field<&PointLabel::labels>("labels", CHART_DATA_LABELS));

using Axis = ChartAxis;
// The largest record, with 26 fields. reversed is the flag that draw_stock and draw_surface test
// when mirroring category slots. The two gridline styles and the axis line all reuse CHART_LINE.
constinit const json::RecordCodec<Axis, 26> CHART_AXIS = json::record<Axis>(
    "ChartAxis", json::field<&Axis::id>("id", json::STR),
    json::field<&Axis::title>("title", json::STR), json::field<&Axis::min>("min", json::F64),
    json::field<&Axis::max>("max", json::F64), json::field<&Axis::labels>("labels", TEXTS),
    json::field<&Axis::axisType>("axisType", json::STR),
    json::field<&Axis::position>("position", json::STR),
    json::field<&Axis::crossAxisId>("crossAxisId", json::STR),
    json::field<&Axis::crosses>("crosses", json::STR),
    json::field<&Axis::crossesAt>("crossesAt", json::F64),
    json::field<&Axis::crossBetween>("crossBetween", json::STR),
    json::field<&Axis::majorUnit>("majorUnit", json::F64),
    json::field<&Axis::minorUnit>("minorUnit", json::F64),
    json::field<&Axis::logarithmicBase>("logarithmicBase", json::F64),
    json::field<&Axis::reversed>("reversed", json::BOOL),
    json::field<&Axis::numberFormat>("numberFormat", json::STR),
    json::field<&Axis::majorTickMark>("majorTickMark", json::STR),
    json::field<&Axis::minorTickMark>("minorTickMark", json::STR),
    json::field<&Axis::tickLabelPosition>("tickLabelPosition", json::STR),
    json::field<&Axis::hidden>("hidden", json::BOOL),
    json::field<&Axis::majorGridlines>("majorGridlines", json::BOOL).defaulted(),
    json::field<&Axis::minorGridlines>("minorGridlines", json::BOOL).defaulted(),
    json::field<&Axis::majorGridlineLine>("majorGridlineLine", CHART_LINE).left_off(),
    json::field<&Axis::minorGridlineLine>("minorGridlineLine", CHART_LINE).left_off(),
    json::field<&Axis::text>("text", CHART_TEXT_PROPERTIES).left_off(),
    json::field<&Axis::line>("line", CHART_LINE).left_off());

// color is the only field in these codecs marked required.
constinit const json::RecordCodec<ChartPoint, 3> CHART_POINT =
    json::record<ChartPoint>("ChartPoint", json::field<&ChartPoint::index>("index", json::F64),
                             json::field<&ChartPoint::explosion>("explosion", json::F64),
                             json::field<&ChartPoint::color>("color", json::STR).required());

using Series = ChartSeries;
// marker, dataLabels and line reuse the codecs above, so changing any of them also changes the
// JSON for series.
constinit const json::RecordCodec<Series, 18> CHART_SERIES = json::record<Series>(
    "ChartSeries", json::field<&Series::name>("name", json::STR),
    json::field<&Series::categories>("categories", json::STR),
    json::field<&Series::values>("values", json::F64_OR_NAN),
    json::field<&Series::color>("color", json::STR),
    json::field<&Series::index>("index", json::F64),
    json::field<&Series::order>("order", json::F64),
    json::field<&Series::categoryFormula>("categoryFormula", json::STR),
    json::field<&Series::valueFormula>("valueFormula", json::STR),
    json::field<&Series::valueFormat>("valueFormat", json::STR).left_off(),
    json::field<&Series::axisIds>("axisIds", TEXTS), json::field<&Series::points>("points", POINTS),
    json::field<&Series::grouping>("grouping", CHART_GROUPING),
    json::field<&Series::marker>("marker", CHART_MARKER),
    json::field<&Series::smooth>("smooth", json::BOOL),
    json::field<&Series::xValues>("xValues", VALUES).left_off(),
    json::field<&Series::bubbleSizes>("bubbleSizes", VALUES).left_off(),
    json::field<&Series::dataLabels>("dataLabels", CHART_DATA_LABELS).left_off(),
    json::field<&Series::line>("line", CHART_LINE).left_off());

using Group = ChartPlotGroup;
// The drawing code checks scatterStyle, bubbleScale, sizeRepresents and wireframe for presence.
// When absent they fall back to "", 100, area sizing and false. hiLowLines and upDownBars are read
// directly as bools by draw_stock.
constinit const json::RecordCodec<Group, 19> CHART_PLOT_GROUP = json::record<Group>(
    "ChartPlotGroup", json::field<&Group::chartType>("chartType", json::STR),
    json::field<&Group::grouping>("grouping", CHART_GROUPING),
    json::field<&Group::overlap>("overlap", json::F64),
    json::field<&Group::gapWidth>("gapWidth", json::F64),
    json::field<&Group::axisIds>("axisIds", json::STR),
    json::field<&Group::series>("series", CHART_SERIES),
    json::field<&Group::varyColors>("varyColors", json::BOOL),
    json::field<&Group::firstSliceAngle>("firstSliceAngle", json::F64),
    json::field<&Group::holeSize>("holeSize", json::F64),
    json::field<&Group::showDataLabels>("showDataLabels", json::BOOL),
    json::field<&Group::scatterStyle>("scatterStyle", json::STR).left_off(),
    json::field<&Group::radarStyle>("radarStyle", json::STR).left_off(),
    json::field<&Group::bubbleScale>("bubbleScale", json::F64).left_off(),
    json::field<&Group::sizeRepresents>("sizeRepresents", json::STR).left_off(),
    json::field<&Group::wireframe>("wireframe", json::BOOL).left_off(),
    json::field<&Group::hiLowLines>("hiLowLines", json::BOOL).defaulted(),
    json::field<&Group::upDownBars>("upDownBars", json::BOOL).defaulted(),
    json::field<&Group::marker>("marker", json::BOOL).left_off(),
    json::field<&Group::dataLabels>("dataLabels", CHART_DATA_LABELS).left_off());

// Pairs one category axis and one value axis, each with the full axis codec.
constinit const json::RecordCodec<ChartAxes, 2> CHART_AXES =
    json::record<ChartAxes>("ChartAxes", json::field<&ChartAxes::category>("category", CHART_AXIS),
                            json::field<&ChartAxes::value>("value", CHART_AXIS));

// The top-level lists for series, plot groups and axes, each wrapping its record codec above.
constinit const json::ListCodec<ChartSeries> CHART_SERIES_LIST =
    json::list_of<ChartSeries>(CHART_SERIES);
constinit const json::ListCodec<ChartPlotGroup> CHART_PLOT_GROUP_LIST =
    json::list_of<ChartPlotGroup>(CHART_PLOT_GROUP);
constinit const json::ListCodec<ChartAxis> CHART_AXIS_LIST = json::list_of<ChartAxis>(CHART_AXIS);

}  // namespace ooxml_drawingml::chart
