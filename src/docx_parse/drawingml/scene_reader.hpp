#pragma once
// Groups, canvases and shape trees read as scenes: a node per group, shape,
// picture, graphic frame and content part, with the group transforms carried
// down so every shape lands in the coordinates of the scene's root.

#include <cstddef>
#include <optional>
#include <string>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/model/shape.hpp"

namespace docx_parse::drawingml {

// Nodes at this depth or deeper, or past this many elements examined in
// one scene, are not read.
inline constexpr int MAX_SCENE_DEPTH = 33;
inline constexpr std::size_t MAX_SCENE_ELEMENTS = 4096;

// (a, b, c, d, e, f) maps (x, y) to (a·x + c·y + e, b·x + d·y + f).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // This transform applied after `first`.
    Affine after(const Affine& first) const;
    ShapeOffset apply(double x, double y) const;
    bool mirrors() const { return a * d < b * c; }
    double rotation_degrees() const;
};

// The transform element of a group, shape or frame among `parent`'s children.
const XmlElement* find_group_xfrm(const XmlElement& parent);

// `enclosing` after the element's own mapping of child space into its frame.
Affine compose_group_transform(const Affine& enclosing, const XmlElement* xfrm);

// The `r:id` (else `r:embed`) of the first chart, else blip, else content
// part below the element.
std::optional<std::string> graphic_frame_relationship_id(const XmlElement& element);

// Counts every element it is called on into `examined`.
std::optional<DrawingSceneNode> read_scene_node(const XmlElement& element, const Affine& enclosing,
                                                std::size_t& examined, int depth);

}  // namespace docx_parse::drawingml
