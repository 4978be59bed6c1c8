/*
 * Builds the JSON codec for a shape. The shape's text is read with PARAGRAPH_BLOCK and its
 * measures with PARAGRAPH_EXTENT, and the members of a group are read with this same codec.
 */
#include "docx_layout/input/shape_block.hpp"

namespace docx_layout {

namespace json = platform::json;

// Thirty fields. "children" reuses SHAPE_BLOCK for each member, so groups nest as deep as the
// input goes. "innerText" and "innerMeasures" are read as separate lists, and nothing here checks
// that their lengths match. "geometryPath" and "effects" keep each element as raw JSON.
// "relativeHeight" is an unsigned integer, while the positions and the size are doubles.
constinit const json::RecordCodec<ShapeBlock, 30> SHAPE_BLOCK = json::record<ShapeBlock>(
    "ShapeBlock", json::field<&ShapeBlock::sdt_groups>("sdtGroups", SDT_GROUP),
    json::field<&ShapeBlock::id>("id", BLOCK_ID),
    json::field<&ShapeBlock::shape_type>("shapeType", json::STR),
    json::field<&ShapeBlock::geometry_path>("geometryPath", json::JSON_VALUE),
    json::field<&ShapeBlock::fill>("fill", json::JSON_VALUE),
    json::field<&ShapeBlock::stroke>("stroke", json::JSON_VALUE),
    json::field<&ShapeBlock::transform>("transform", json::JSON_VALUE),
    json::field<&ShapeBlock::width>("width", json::F64),
    json::field<&ShapeBlock::height>("height", json::F64),
    json::field<&ShapeBlock::x>("x", json::F64), json::field<&ShapeBlock::y>("y", json::F64),
    json::field<&ShapeBlock::inner_text>("innerText", PARAGRAPH_BLOCK),
    json::field<&ShapeBlock::inner_measures>("innerMeasures", PARAGRAPH_EXTENT),
    json::field<&ShapeBlock::children>("children", SHAPE_BLOCK),
    json::field<&ShapeBlock::scene>("scene", json::JSON_VALUE),
    json::field<&ShapeBlock::effects>("effects", json::JSON_VALUE),
    json::field<&ShapeBlock::text_body_properties>("textBodyProperties", json::JSON_VALUE),
    json::field<&ShapeBlock::wrap_distances>("wrapDistances", BOX_EDGES),
    json::field<&ShapeBlock::position>("position", IMAGE_RUN_POSITION),
    json::field<&ShapeBlock::wrap_type>("wrapType", json::STR),
    json::field<&ShapeBlock::wrap_text>("wrapText", json::STR),
    json::field<&ShapeBlock::relative_height>("relativeHeight", json::U64),
    json::field<&ShapeBlock::behind_doc>("behindDoc", json::BOOL),
    json::field<&ShapeBlock::decorative>("decorative", json::BOOL),
    json::field<&ShapeBlock::title>("title", json::STR),
    json::field<&ShapeBlock::description>("description", json::STR),
    json::field<&ShapeBlock::doc_start>("docStart", json::F64),
    json::field<&ShapeBlock::doc_end>("docEnd", json::F64),
    json::field<&ShapeBlock::pm_start>("pmStart", json::F64),
    json::field<&ShapeBlock::pm_end>("pmEnd", json::F64));

}  // namespace docx_layout
