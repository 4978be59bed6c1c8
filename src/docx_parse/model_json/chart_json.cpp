/*
 * Defines the JSON codec for a chart in a document. Its content fields reuse the chart component's
 * legend, series, axis and plot-group codecs. Its size, wrap and position reuse the image frame
 * codecs, so a chart's frame reads like a picture's.
 */
#include "docx_parse/model_json/chart_json.hpp"

#include "docx_parse/model_json/image_frame_json.hpp"
#include "ooxml_drawingml/chart/model/chart_json.hpp"

namespace docx_parse {

namespace json = platform::json;
namespace chart = ooxml_drawingml::chart;

// Seventeen fields in this order. Both axes and axisList appear, each with its own chart codec,
// and drawingXml carries the drawing markup as text.
constinit const json::RecordCodec<Chart, 17> CHART = json::record<Chart>(
    "Chart", json::field<&Chart::type>("type", json::STR),
    json::field<&Chart::chartType>("chartType", json::STR),
    json::field<&Chart::rId>("rId", json::STR), json::field<&Chart::path>("path", json::STR),
    json::field<&Chart::title>("title", json::STR),
    json::field<&Chart::legend>("legend", chart::CHART_LEGEND),
    json::field<&Chart::series>("series", chart::CHART_SERIES_LIST),
    json::field<&Chart::axes>("axes", chart::CHART_AXES),
    json::field<&Chart::size>("size", IMAGE_SIZE), json::field<&Chart::wrap>("wrap", IMAGE_WRAP),
    json::field<&Chart::position>("position", IMAGE_POSITION),
    json::field<&Chart::plotGroups>("plotGroups", chart::CHART_PLOT_GROUP_LIST),
    json::field<&Chart::axisList>("axisList", chart::CHART_AXIS),
    json::field<&Chart::description>("description", json::STR),
    json::field<&Chart::decorative>("decorative", json::BOOL),
    json::field<&Chart::relativeHeight>("relativeHeight", json::F64),
    json::field<&Chart::drawingXml>("drawingXml", json::STR));

}  // namespace docx_parse
