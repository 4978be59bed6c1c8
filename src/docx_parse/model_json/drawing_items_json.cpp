#include "docx_parse/model_json/drawing_items_json.hpp"

#include <fmt/format.h>

#include "docx_parse/model/image.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/model_json/chart_json.hpp"

namespace docx_parse {

namespace json = platform::json;

namespace {

// Stands in for a drawing record whose table is not written yet: written as
// an empty object, refused on reading, so a drawing never reads back wrong.
template <class T>
struct PendingDrawingCodec final : json::Codec<T> {
    std::string_view name;
    constexpr explicit PendingDrawingCodec(std::string_view n) : name(n) {}
    std::expected<void, json::Error> read(json::Source& source, T&) const override {
        TDX_TRY_VOID(source.skip());
        return json::fail(source, json::Error{fmt::format("{} records cannot be read yet", name)});
    }
    json::Value to_value(const T&) const override { return json::Value(json::Object{}); }
    void write(json::TextWriter& writer, const T&) const override {
        writer.begin_object();
        writer.end_object();
    }
};

constexpr PendingDrawingCodec<Image> IMAGE{"picture"};
constexpr PendingDrawingCodec<Shape> SHAPE{"shape"};

}  // namespace

using Rule = HorizontalRule;
constinit const json::RecordCodec<Rule, 7> HORIZONTAL_RULE = json::record<Rule>(
    "HorizontalRule", json::field<&Rule::width>("width", json::F64).null_when_absent(),
    json::field<&Rule::widthPercent>("widthPercent", json::F64).null_when_absent(),
    json::field<&Rule::height>("height", json::F64),
    json::field<&Rule::alignment>("alignment", json::STR),
    json::field<&Rule::noShade>("noShade", json::BOOL), json::field<&Rule::color>("color", json::STR),
    json::field<&Rule::xml>("xml", json::STR));

// Each item's record is required: the shared handle is only a way of holding it.
constinit const json::RecordCodec<RunDrawing, 1> RUN_DRAWING =
    json::record<RunDrawing>("RunContent::Drawing",
                             json::field<&RunDrawing::image>("image", IMAGE).required())
        .with_prefix("struct variant");
constinit const json::RecordCodec<RunShape, 1> RUN_SHAPE =
    json::record<RunShape>("RunContent::Shape",
                           json::field<&RunShape::shape>("shape", SHAPE).required())
        .with_prefix("struct variant");
constinit const json::RecordCodec<RunHorizontalRule, 1> RUN_HORIZONTAL_RULE =
    json::record<RunHorizontalRule>(
        "RunContent::HorizontalRule",
        json::field<&RunHorizontalRule::rule>("rule", HORIZONTAL_RULE).required())
        .with_prefix("struct variant");
constinit const json::RecordCodec<RunChart, 1> RUN_CHART =
    json::record<RunChart>("RunContent::Chart",
                           json::field<&RunChart::chart>("chart", CHART).required())
        .with_prefix("struct variant");

}  // namespace docx_parse
