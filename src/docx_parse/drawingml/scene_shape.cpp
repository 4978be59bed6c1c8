/*
 * Converts a scene node back into a Shape. A shape node's own shape is copied; a group or canvas
 * gets a new shape built from its scene transform, fill, effects and recursively converted
 * children.
 */
#include "docx_parse/drawingml/scene_shape.hpp"

#include <utility>
#include <vector>

namespace docx_parse::drawingml {

std::optional<Shape> scene_node_to_shape(const DrawingSceneNode& node) {
    if (node.kind == "shape") {
        if (!node.shape) return std::nullopt;
        return *node.shape;
    }
    if (node.kind != "group" && node.kind != "canvas") return std::nullopt;
    const SceneTransform transform = node.transform.value_or(SceneTransform{});
    Shape shape;
    shape.id = node.id;
    shape.name = node.name;
    // A missing width, height or offset becomes 0. A node with a children list gives the shape a
    // children list even when none of the children converts.
    shape.size = {transform.width.value_or(0), transform.height.value_or(0)};
    shape.offset = ShapeOffset{transform.offsetX.value_or(0), transform.offsetY.value_or(0)};
    shape.transform = Transform2D{transform.rotation, transform.flipH, transform.flipV};
    if (node.children) {
        std::vector<Shape> children;
        for (const DrawingSceneNode& child : *node.children) {
            if (auto converted = scene_node_to_shape(child))
                children.push_back(std::move(*converted));
        }
        shape.children = std::move(children);
    }
    shape.fillPaint = node.fill;
    shape.effects = node.effects;
    return shape;
}

}  // namespace docx_parse::drawingml
