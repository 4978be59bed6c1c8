/*
 * Defines the JSON codecs for every record of a chart, each nested codec defined above the records
 * that hold it, so CHART_IN at the bottom reads a whole chart down through plot groups, series,
 * points, axes, legends and text. Each field names its key, its codec and whether it is optional
 * or defaulted. The order in which fields are listed is also the position each value takes in the
 * array form. A list field is given its element's codec, so "values" reads an array of F64 and
 * "points" an array of CHART_POINT_IN records. The name passed first is the record that refusals
 * mention.
 */
#include "docx_layout/wire/chart_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Every field may be missing from the end of an array: optional ones are
// left off, plain ones (flags, lists, the chart kind) keep their default and
// refuse null.

constinit const json::RecordCodec<ChartTextIn, 6> CHART_TEXT_IN = json::record<ChartTextIn>(
    "ChartTextIn", json::field<&ChartTextIn::font>("font", json::STR).left_off(),
    json::field<&ChartTextIn::sizePt>("sizePt", json::F64).left_off(),
    json::field<&ChartTextIn::bold>("bold", json::BOOL).left_off(),
    json::field<&ChartTextIn::italic>("italic", json::BOOL).left_off(),
    json::field<&ChartTextIn::color>("color", json::STR).left_off(),
    json::field<&ChartTextIn::spacingPt>("spacingPt", json::F64).left_off());

// Only "none" is defaulted, so {} reads as none false with color and widthEmu left empty. An array
// such as [true] sets only the flag, because positions follow the order listed here.
constinit const json::RecordCodec<ChartLineIn, 3> CHART_LINE_IN = json::record<ChartLineIn>(
    "ChartLineIn", json::field<&ChartLineIn::none>("none", json::BOOL).defaulted(),
    json::field<&ChartLineIn::color>("color", json::STR).left_off(),
    json::field<&ChartLineIn::widthEmu>("widthEmu", json::F64).left_off());

// The key "delete" lands in delete_, since delete is a C++ keyword. Every flag here is an optional
// bool, so a missing flag stays apart from an explicit false. The same record serves series and
// plot groups, and its text goes through the shared CHART_TEXT_IN.
constinit const json::RecordCodec<ChartDataLabelsIn, 11> CHART_DATA_LABELS_IN = json::record<ChartDataLabelsIn>(
    "ChartDataLabelsIn", json::field<&ChartDataLabelsIn::delete_>("delete", json::BOOL).left_off(),
    json::field<&ChartDataLabelsIn::show_value>("showValue", json::BOOL).left_off(),
    json::field<&ChartDataLabelsIn::show_category_name>("showCategoryName", json::BOOL).left_off(),
    json::field<&ChartDataLabelsIn::show_series_name>("showSeriesName", json::BOOL).left_off(),
    json::field<&ChartDataLabelsIn::show_percent>("showPercent", json::BOOL).left_off(),
    json::field<&ChartDataLabelsIn::show_legend_key>("showLegendKey", json::BOOL).left_off(),
    json::field<&ChartDataLabelsIn::show_bubble_size>("showBubbleSize", json::BOOL).left_off(),
    json::field<&ChartDataLabelsIn::separator>("separator", json::STR).left_off(),
    json::field<&ChartDataLabelsIn::position>("position", json::STR).left_off(),
    json::field<&ChartDataLabelsIn::number_format>("numberFormat", json::STR).left_off(),
    json::field<&ChartDataLabelsIn::text>("text", CHART_TEXT_IN).left_off());

// A missing overlay reads as false, while a missing visible stays unset, so a legend can leave its
// visibility to whoever draws it.
constinit const json::RecordCodec<ChartLegendIn, 4> CHART_LEGEND_IN = json::record<ChartLegendIn>(
    "ChartLegendIn", json::field<&ChartLegendIn::position>("position", json::STR).left_off(),
    json::field<&ChartLegendIn::visible>("visible", json::BOOL).left_off(),
    json::field<&ChartLegendIn::overlay>("overlay", json::BOOL).defaulted(),
    json::field<&ChartLegendIn::text>("text", CHART_TEXT_IN).left_off());

// Twenty-one fields, matching the count in the codec's type. reversed, majorGridlines,
// minorGridlines and hidden default to false, and every other field is optional. The three line
// records all read through CHART_LINE_IN. Numbers such as min, max and logarithmicBase get no
// range checks, so a min above max is read as given.
constinit const json::RecordCodec<ChartAxisIn, 21> CHART_AXIS_IN = json::record<ChartAxisIn>(
    "ChartAxisIn", json::field<&ChartAxisIn::id>("id", json::STR).left_off(),
    json::field<&ChartAxisIn::min>("min", json::F64).left_off(),
    json::field<&ChartAxisIn::max>("max", json::F64).left_off(),
    json::field<&ChartAxisIn::axis_type>("axisType", json::STR).left_off(),
    json::field<&ChartAxisIn::logarithmic_base>("logarithmicBase", json::F64).left_off(),
    json::field<&ChartAxisIn::reversed>("reversed", json::BOOL).defaulted(),
    json::field<&ChartAxisIn::major_unit>("majorUnit", json::F64).left_off(),
    json::field<&ChartAxisIn::minor_unit>("minorUnit", json::F64).left_off(),
    json::field<&ChartAxisIn::major_tick_mark>("majorTickMark", json::STR).left_off(),
    json::field<&ChartAxisIn::minor_tick_mark>("minorTickMark", json::STR).left_off(),
    json::field<&ChartAxisIn::major_gridlines>("majorGridlines", json::BOOL).defaulted(),
    json::field<&ChartAxisIn::minor_gridlines>("minorGridlines", json::BOOL).defaulted(),
    json::field<&ChartAxisIn::cross_between>("crossBetween", json::STR).left_off(),
    json::field<&ChartAxisIn::number_format>("numberFormat", json::STR).left_off(),
    json::field<&ChartAxisIn::position>("position", json::STR).left_off(),
    json::field<&ChartAxisIn::title>("title", json::STR).left_off(),
    json::field<&ChartAxisIn::hidden>("hidden", json::BOOL).defaulted(),
    json::field<&ChartAxisIn::text>("text", CHART_TEXT_IN).left_off(),
    json::field<&ChartAxisIn::major_gridline_line>("majorGridlineLine", CHART_LINE_IN).left_off(),
    json::field<&ChartAxisIn::minor_gridline_line>("minorGridlineLine", CHART_LINE_IN).left_off(),
    json::field<&ChartAxisIn::line>("line", CHART_LINE_IN).left_off());

// Only "value" is read, so the array form has a single position, and a category axis written
// beside it is skipped.
constinit const json::RecordCodec<ChartAxesIn, 1> CHART_AXES_IN = json::record<ChartAxesIn>(
    "ChartAxesIn", json::field<&ChartAxesIn::value>("value", CHART_AXIS_IN).left_off());

// index reads as a usize, so a negative or fractional index such as 2.5 is refused. marker is kept
// as the raw JSON value, unlike a plot group's marker, which is a plain flag.
constinit const json::RecordCodec<ChartPointIn, 6> CHART_POINT_IN = json::record<ChartPointIn>(
    "ChartPointIn", json::field<&ChartPointIn::index>("index", json::USIZE).left_off(),
    json::field<&ChartPointIn::value>("value", json::F64).left_off(),
    json::field<&ChartPointIn::color>("color", json::STR).left_off(),
    json::field<&ChartPointIn::marker>("marker", json::JSON_VALUE).left_off(),
    json::field<&ChartPointIn::label>("label", json::STR).left_off(),
    json::field<&ChartPointIn::explosion>("explosion", json::F64).left_off());

// categories, values, xValues and bubbleSizes read as empty lists when missing, and points is a
// list of CHART_POINT_IN records. Nothing here compares their lengths, so three values beside two
// categories are read as given.
constinit const json::RecordCodec<ChartSeriesIn, 11> CHART_SERIES_IN = json::record<ChartSeriesIn>(
    "ChartSeriesIn", json::field<&ChartSeriesIn::name>("name", json::STR).left_off(),
    json::field<&ChartSeriesIn::categories>("categories", json::STR).defaulted(),
    json::field<&ChartSeriesIn::values>("values", json::F64).defaulted(),
    json::field<&ChartSeriesIn::color>("color", json::STR).left_off(),
    json::field<&ChartSeriesIn::points>("points", CHART_POINT_IN).defaulted(),
    json::field<&ChartSeriesIn::grouping>("grouping", json::STR).left_off(),
    json::field<&ChartSeriesIn::marker>("marker", json::JSON_VALUE).left_off(),
    json::field<&ChartSeriesIn::x_values>("xValues", json::F64).defaulted(),
    json::field<&ChartSeriesIn::bubble_sizes>("bubbleSizes", json::F64).defaulted(),
    json::field<&ChartSeriesIn::smooth>("smooth", json::BOOL).defaulted(),
    json::field<&ChartSeriesIn::data_labels>("dataLabels", CHART_DATA_LABELS_IN).left_off());

// The group's series nest through CHART_SERIES_IN, and axisIds reads as an empty list when
// missing. wireframe and marker are optional flags, so they can stay unset. varyColors, hiLowLines
// and upDownBars fall back to false.
constinit const json::RecordCodec<ChartPlotGroupIn, 18> CHART_PLOT_GROUP_IN = json::record<ChartPlotGroupIn>(
    "ChartPlotGroupIn", json::field<&ChartPlotGroupIn::chart_type>("chartType", json::STR).left_off(),
    json::field<&ChartPlotGroupIn::grouping>("grouping", json::STR).left_off(),
    json::field<&ChartPlotGroupIn::series>("series", CHART_SERIES_IN).defaulted(),
    json::field<&ChartPlotGroupIn::overlap>("overlap", json::F64).left_off(),
    json::field<&ChartPlotGroupIn::gap_width>("gapWidth", json::F64).left_off(),
    json::field<&ChartPlotGroupIn::hole_size>("holeSize", json::F64).left_off(),
    json::field<&ChartPlotGroupIn::first_slice_angle>("firstSliceAngle", json::F64).left_off(),
    json::field<&ChartPlotGroupIn::vary_colors>("varyColors", json::BOOL).defaulted(),
    json::field<&ChartPlotGroupIn::scatter_style>("scatterStyle", json::STR).left_off(),
    json::field<&ChartPlotGroupIn::radar_style>("radarStyle", json::STR).left_off(),
    json::field<&ChartPlotGroupIn::bubble_scale>("bubbleScale", json::F64).left_off(),
    json::field<&ChartPlotGroupIn::size_represents>("sizeRepresents", json::STR).left_off(),
    json::field<&ChartPlotGroupIn::wireframe>("wireframe", json::BOOL).left_off(),
    json::field<&ChartPlotGroupIn::hi_low_lines>("hiLowLines", json::BOOL).defaulted(),
    json::field<&ChartPlotGroupIn::up_down_bars>("upDownBars", json::BOOL).defaulted(),
    json::field<&ChartPlotGroupIn::marker>("marker", json::BOOL).left_off(),
    json::field<&ChartPlotGroupIn::axis_ids>("axisIds", json::STR).defaulted(),
    json::field<&ChartPlotGroupIn::data_labels>("dataLabels", CHART_DATA_LABELS_IN).left_off());

// chartType is defaulted, so {} reads as a chart with an empty kind, no series and no plot groups.
// The top-level series list and plotGroups are read separately and may both be present. axisList
// holds full axis records, apart from the single value axis under "axes".
constinit const json::RecordCodec<ChartIn, 11> CHART_IN = json::record<ChartIn>(
    "ChartIn", json::field<&ChartIn::chart_type>("chartType", json::STR).defaulted(),
    json::field<&ChartIn::title>("title", json::STR).left_off(),
    json::field<&ChartIn::series>("series", CHART_SERIES_IN).defaulted(),
    json::field<&ChartIn::legend>("legend", CHART_LEGEND_IN).left_off(),
    json::field<&ChartIn::axes>("axes", CHART_AXES_IN).left_off(),
    json::field<&ChartIn::description>("description", json::STR).left_off(),
    json::field<&ChartIn::decorative>("decorative", json::BOOL).left_off(),
    json::field<&ChartIn::plot_groups>("plotGroups", CHART_PLOT_GROUP_IN).defaulted(),
    json::field<&ChartIn::axis_list>("axisList", CHART_AXIS_IN).defaulted(),
    json::field<&ChartIn::text>("text", CHART_TEXT_IN).left_off(),
    json::field<&ChartIn::title_text>("titleText", CHART_TEXT_IN).left_off());

}  // namespace docx_layout
