#pragma once
// The JSON form of shapes and what only shapes hold: text bodies with their
// properties, and the scenes of groups and canvases, whose nodes hold
// shapes again. The three recursive codecs refer to each other.

#include "docx_parse/model/shape.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<ShapeTextBodyProperties, 16> SHAPE_TEXT_BODY_PROPERTIES;
extern const platform::json::RecordCodec<ShapeTextBody, 8> SHAPE_TEXT_BODY;
extern const platform::json::RecordCodec<SceneTransform, 11> SCENE_TRANSFORM;
extern const platform::json::RecordCodec<DrawingSceneNode, 9> DRAWING_SCENE_NODE;
extern const platform::json::RecordCodec<DrawingScene, 6> DRAWING_SCENE;
extern const platform::json::RecordCodec<Shape, 27> SHAPE;

}  // namespace docx_parse
