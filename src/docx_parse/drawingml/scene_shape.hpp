#pragma once
// A scene node turned back into the `Shape` that stands for it: a shape
// node's own shape, or a new shape for a group or canvas with its children.

#include <optional>

#include "docx_parse/model/shape.hpp"

namespace docx_parse::drawingml {

// Nothing for kinds other than "shape", "group" and "canvas", and for a
// shape node without a shape. Pictures and frames inside a group are left
// out of its children.
std::optional<Shape> scene_node_to_shape(const DrawingSceneNode& node);

}  // namespace docx_parse::drawingml
