/*
 * Defines the JSON codec for a horizontal rule and four run content variants. Each variant wraps
 * one drawing record (picture, shape, rule or chart) under a single required key. Each is named
 * RunContent::… and carries the "struct variant" prefix.
 */
#include "docx_parse/model_json/drawing_items_json.hpp"

#include "docx_parse/model_json/chart_json.hpp"
#include "docx_parse/model_json/image_json.hpp"
#include "docx_parse/model_json/shape_json.hpp"

namespace docx_parse {

namespace json = platform::json;

using Rule = HorizontalRule;
// Width and widthPercent are null_when_absent, while xml keeps the rule's markup as text.
constinit const json::RecordCodec<Rule, 7> HORIZONTAL_RULE = json::record<Rule>(
    "HorizontalRule", json::field<&Rule::width>("width", json::F64).null_when_absent(),
    json::field<&Rule::widthPercent>("widthPercent", json::F64).null_when_absent(),
    json::field<&Rule::height>("height", json::F64),
    json::field<&Rule::alignment>("alignment", json::STR),
    json::field<&Rule::noShade>("noShade", json::BOOL),
    json::field<&Rule::color>("color", json::STR), json::field<&Rule::xml>("xml", json::STR));

// Each item's record is required: the shared handle is only a way of holding it.
constinit const json::RecordCodec<RunDrawing, 1> RUN_DRAWING =
    json::record<RunDrawing>("RunContent::Drawing",
                             json::field<&RunDrawing::image>("image", IMAGE).required())
        .with_prefix("struct variant");
// Same one-field pattern as the picture item, with the shape record required.
constinit const json::RecordCodec<RunShape, 1> RUN_SHAPE =
    json::record<RunShape>("RunContent::Shape",
                           json::field<&RunShape::shape>("shape", SHAPE).required())
        .with_prefix("struct variant");
// The rule nests the HORIZONTAL_RULE codec defined above.
constinit const json::RecordCodec<RunHorizontalRule, 1> RUN_HORIZONTAL_RULE =
    json::record<RunHorizontalRule>(
        "RunContent::HorizontalRule",
        json::field<&RunHorizontalRule::rule>("rule", HORIZONTAL_RULE).required())
        .with_prefix("struct variant");
// The chart item's record comes from CHART, and it is also required.
constinit const json::RecordCodec<RunChart, 1> RUN_CHART =
    json::record<RunChart>("RunContent::Chart",
                           json::field<&RunChart::chart>("chart", CHART).required())
        .with_prefix("struct variant");

}  // namespace docx_parse
