/*
 * Defines the JSON codecs for shapes and for the records only shapes carry: text body properties,
 * the text body with its blocks, and the scene tree of groups and canvases with its transforms.
 * SHAPE and DRAWING_SCENE_NODE each name themselves for their children. DRAWING_SCENE_NODE also
 * names SHAPE before SHAPE is defined, so shape, node and scene codecs form a cycle that compiles
 * through the header's extern declarations. The paint, effect, image frame and block codecs come
 * from the included headers.
 */
#include "docx_parse/model_json/shape_json.hpp"

#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/drawing_paint_json.hpp"
#include "docx_parse/model_json/full_paint_json.hpp"
#include "docx_parse/model_json/image_frame_json.hpp"
#include "docx_parse/model_json/image_json.hpp"

namespace docx_parse {

namespace json = platform::json;

using Properties = ShapeTextBodyProperties;
// Of the sixteen text layout settings, only rotation, columns, columnSpacing, fontScale and
// lineSpacingReduction are numbers. The rest are strings or flags, and margins reuses
// RELATIVE_RECT.
constinit const json::RecordCodec<Properties, 16> SHAPE_TEXT_BODY_PROPERTIES =
    json::record<Properties>(
        "ShapeTextBodyProperties", json::field<&Properties::vertical>("vertical", json::STR),
        json::field<&Properties::rotation>("rotation", json::F64),
        json::field<&Properties::upright>("upright", json::BOOL),
        json::field<&Properties::anchor>("anchor", json::STR),
        json::field<&Properties::anchorCenter>("anchorCenter", json::BOOL),
        json::field<&Properties::columns>("columns", json::F64),
        json::field<&Properties::columnSpacing>("columnSpacing", json::F64),
        json::field<&Properties::wrap>("wrap", json::STR),
        json::field<&Properties::horizontalOverflow>("horizontalOverflow", json::STR),
        json::field<&Properties::verticalOverflow>("verticalOverflow", json::STR),
        json::field<&Properties::margins>("margins", RELATIVE_RECT),
        json::field<&Properties::autoFit>("autoFit", json::STR),
        json::field<&Properties::fontScale>("fontScale", json::F64),
        json::field<&Properties::lineSpacingReduction>("lineSpacingReduction", json::F64),
        json::field<&Properties::fromWordArt>("fromWordArt", json::BOOL),
        json::field<&Properties::presetTextWarp>("presetTextWarp", json::STR));

namespace {

// A box's blocks have always been written as free JSON values, so their
// members stay in key order.
constinit const json::KeySortedCodec<BlockContent> TEXT_BOX_BLOCK = json::key_sorted(BLOCK_CONTENT);

}  // namespace

using ShapeBody = ShapeTextBody;
// Unlike ShapeTextBodyProperties, vertical here is a flag rather than text. content goes through
// TEXT_BOX_BLOCK, the key-sorted wrapper of BLOCK_CONTENT, whereas the story codecs use
// BLOCK_CONTENT directly. wrappers is the only field marked as an extension.
constinit const json::RecordCodec<ShapeBody, 8> SHAPE_TEXT_BODY = json::record<ShapeBody>(
    "ShapeTextBody", json::field<&ShapeBody::vertical>("vertical", json::BOOL),
    json::field<&ShapeBody::rotation>("rotation", json::F64),
    json::field<&ShapeBody::anchor>("anchor", json::STR),
    json::field<&ShapeBody::anchorCenter>("anchorCenter", json::BOOL),
    json::field<&ShapeBody::autoFit>("autoFit", json::STR),
    json::field<&ShapeBody::margins>("margins", RELATIVE_RECT),
    json::field<&ShapeBody::content>("content", TEXT_BOX_BLOCK),
    json::field<&ShapeBody::wrappers>("wrappers", WRAPPER_SPAN).extension());

using Transform = SceneTransform;
// Holds the node's offset and size, the child coordinate space in childOffsetX, childOffsetY,
// childWidth and childHeight, rotation as a number, and two flip flags.
constinit const json::RecordCodec<Transform, 11> SCENE_TRANSFORM = json::record<Transform>(
    "SceneTransform", json::field<&Transform::offsetX>("offsetX", json::F64),
    json::field<&Transform::offsetY>("offsetY", json::F64),
    json::field<&Transform::width>("width", json::F64),
    json::field<&Transform::height>("height", json::F64),
    json::field<&Transform::childOffsetX>("childOffsetX", json::F64),
    json::field<&Transform::childOffsetY>("childOffsetY", json::F64),
    json::field<&Transform::childWidth>("childWidth", json::F64),
    json::field<&Transform::childHeight>("childHeight", json::F64),
    json::field<&Transform::rotation>("rotation", json::F64),
    json::field<&Transform::flipH>("flipH", json::BOOL),
    json::field<&Transform::flipV>("flipV", json::BOOL));

using Node = DrawingSceneNode;
// children names DRAWING_SCENE_NODE itself, so nodes can nest to any depth. shape names SHAPE,
// which is defined further down; both names resolve through the header's extern declarations. fill
// and effects reuse the shape paint and effect codecs.
constinit const json::RecordCodec<Node, 9> DRAWING_SCENE_NODE = json::record<Node>(
    "DrawingSceneNode", json::field<&Node::kind>("kind", json::STR),
    json::field<&Node::id>("id", json::STR), json::field<&Node::name>("name", json::STR),
    json::field<&Node::shape>("shape", SHAPE),
    json::field<&Node::children>("children", DRAWING_SCENE_NODE),
    json::field<&Node::transform>("transform", SCENE_TRANSFORM),
    json::field<&Node::fill>("fill", SHAPE_FILL_PAINT),
    json::field<&Node::effects>("effects", SHAPE_EFFECT),
    json::field<&Node::relationshipId>("relationshipId", json::STR));

using Scene = DrawingScene;
// version is a number, and root takes DRAWING_SCENE_NODE, from which the node tree hangs. title,
// description, decorative and hidden match the SHAPE members of the same names.
constinit const json::RecordCodec<Scene, 6> DRAWING_SCENE =
    json::record<Scene>("DrawingScene", json::field<&Scene::version>("version", json::F64),
                        json::field<&Scene::root>("root", DRAWING_SCENE_NODE),
                        json::field<&Scene::title>("title", json::STR),
                        json::field<&Scene::description>("description", json::STR),
                        json::field<&Scene::decorative>("decorative", json::BOOL),
                        json::field<&Scene::hidden>("hidden", json::BOOL));

// None of the twenty-seven fields is marked as an extension. fill goes through SHAPE_FILL beside
// fillPaint through SHAPE_FILL_PAINT, and outline goes through SHAPE_OUTLINE beside strokePaint
// through SHAPE_STROKE_PAINT. Placement reuses the image codecs IMAGE_SIZE, IMAGE_POSITION,
// IMAGE_WRAP and IMAGE_PADDING, and children names SHAPE itself for nested shapes.
constinit const json::RecordCodec<Shape, 27> SHAPE = json::record<Shape>(
    "Shape", json::field<&Shape::type>("type", json::STR),
    json::field<&Shape::shapeType>("shapeType", json::STR),
    json::field<&Shape::textBox>("textBox", json::BOOL), json::field<&Shape::id>("id", json::STR),
    json::field<&Shape::name>("name", json::STR), json::field<&Shape::size>("size", IMAGE_SIZE),
    json::field<&Shape::offset>("offset", SHAPE_OFFSET),
    json::field<&Shape::position>("position", IMAGE_POSITION),
    json::field<&Shape::wrap>("wrap", IMAGE_WRAP), json::field<&Shape::fill>("fill", SHAPE_FILL),
    json::field<&Shape::outline>("outline", SHAPE_OUTLINE),
    json::field<&Shape::transform>("transform", TRANSFORM_2D),
    json::field<&Shape::textBody>("textBody", SHAPE_TEXT_BODY),
    json::field<&Shape::geometryPath>("geometryPath", GEOMETRY_PATH_COMMAND),
    json::field<&Shape::children>("children", SHAPE),
    json::field<&Shape::customGeometry>("customGeometry", json::STR),
    json::field<&Shape::scene>("scene", DRAWING_SCENE),
    json::field<&Shape::fillPaint>("fillPaint", SHAPE_FILL_PAINT),
    json::field<&Shape::strokePaint>("strokePaint", SHAPE_STROKE_PAINT),
    json::field<&Shape::effects>("effects", SHAPE_EFFECT),
    json::field<&Shape::effectExtent>("effectExtent", IMAGE_PADDING),
    json::field<&Shape::textBodyProperties>("textBodyProperties", SHAPE_TEXT_BODY_PROPERTIES),
    json::field<&Shape::title>("title", json::STR),
    json::field<&Shape::description>("description", json::STR),
    json::field<&Shape::decorative>("decorative", json::BOOL),
    json::field<&Shape::hidden>("hidden", json::BOOL),
    json::field<&Shape::relativeHeight>("relativeHeight", json::F64));

}  // namespace docx_parse
