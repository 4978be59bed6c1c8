#include "docx_layout/wire/shape_block_in.hpp"

#include "docx_layout/wire/path_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Only "id" is required: an array must reach it, after which it may stop
// anywhere. The assembly also writes wrapDistances and wrapText, which
// drawing does not use; they are skipped like any unknown key.
constinit const json::RecordCodec<ShapeBlockIn, 30> SHAPE_BLOCK_IN = json::record<ShapeBlockIn>(
    "ShapeBlockIn", json::field<&ShapeBlockIn::sdt_groups>("sdtGroups", SDT_GROUP_IN).defaulted(),
    json::field<&ShapeBlockIn::id>("id", json::JSON_VALUE),
    json::field<&ShapeBlockIn::shape_type>("shapeType", json::STR).left_off(),
    json::field<&ShapeBlockIn::geometry_path>("geometryPath", SHAPE_PATH_COMMAND_IN).defaulted(),
    json::field<&ShapeBlockIn::fill>("fill", SHAPE_FILL_IN).left_off(),
    json::field<&ShapeBlockIn::stroke>("stroke", SHAPE_STROKE_IN).left_off(),
    json::field<&ShapeBlockIn::transform>("transform", SHAPE_TRANSFORM_IN).left_off(),
    json::field<&ShapeBlockIn::width>("width", json::F64).defaulted(),
    json::field<&ShapeBlockIn::height>("height", json::F64).defaulted(),
    json::field<&ShapeBlockIn::x>("x", json::F64).left_off(),
    json::field<&ShapeBlockIn::y>("y", json::F64).left_off(),
    json::field<&ShapeBlockIn::inner_text>("innerText", PARAGRAPH_BLOCK_IN).defaulted(),
    json::field<&ShapeBlockIn::inner_measures>("innerMeasures", PARAGRAPH_EXTENT_IN).defaulted(),
    json::field<&ShapeBlockIn::children>("children", SHAPE_BLOCK_IN).defaulted(),
    json::field<&ShapeBlockIn::scene>("scene", json::JSON_VALUE).left_off(),
    json::field<&ShapeBlockIn::effects>("effects", json::JSON_VALUE).defaulted(),
    json::field<&ShapeBlockIn::effect_extent>("effectExtent", json::JSON_VALUE).left_off(),
    json::field<&ShapeBlockIn::text_body_properties>("textBodyProperties", json::JSON_VALUE)
        .left_off(),
    json::field<&ShapeBlockIn::relative_height>("relativeHeight", json::U64).left_off(),
    json::field<&ShapeBlockIn::decorative>("decorative", json::BOOL).left_off(),
    json::field<&ShapeBlockIn::title>("title", json::STR).left_off(),
    json::field<&ShapeBlockIn::description>("description", json::STR).left_off(),
    json::field<&ShapeBlockIn::hidden>("hidden", json::BOOL).left_off(),
    json::field<&ShapeBlockIn::doc_start>("docStart", json::I64).left_off(),
    json::field<&ShapeBlockIn::doc_end>("docEnd", json::I64).left_off(),
    json::field<&ShapeBlockIn::pm_start>("pmStart", json::I64).left_off(),
    json::field<&ShapeBlockIn::pm_end>("pmEnd", json::I64).left_off(),
    json::field<&ShapeBlockIn::position>("position", IMAGE_RUN_POSITION).left_off(),
    json::field<&ShapeBlockIn::behind_doc>("behindDoc", json::BOOL).left_off(),
    json::field<&ShapeBlockIn::wrap_type>("wrapType", json::STR).left_off());

}  // namespace docx_layout
