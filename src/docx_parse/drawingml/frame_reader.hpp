#pragma once
// The frame of a DrawingML drawing (`wp:inline` or `wp:anchor`): its
// extent, effect extent, document properties, position and wrap, read onto
// the shape, group or canvas it holds or onto a chart it shows; the scene of
// a group or canvas; and the image sources of picture fills.

#include <optional>
#include <utility>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/media.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::drawingml {

// The first `wp:inline` or `wp:anchor` child of the drawing, and inside it
// `a:graphic` and `a:graphicData` when present.
struct DrawingFrame {
    const XmlElement* frame = nullptr;
    bool anchored = false;
    const XmlElement* graphic_data = nullptr;
};
DrawingFrame find_drawing_frame(const XmlElement& drawing);

// The content element of the graphic data that a shape frame reads: the
// first whose local name is a shape, group or canvas name.
const XmlElement* find_shape_content(const XmlElement& graphic_data);

// Nothing when no frame, graphic or recognised content is found.
std::optional<Shape> read_shape_frame(const XmlElement& drawing);

// The scene of a group, canvas or shape element; of the nodes of its
// children otherwise.
DrawingScene build_drawing_scene(const XmlElement& element);

// True when the first `wps:wsp` of the frame's graphic data has a `wps:txbx`.
bool drawing_has_text_box(const XmlElement& drawing);

// `cx` and `cy` of the frame's first `wp:extent`, when both read.
std::optional<std::pair<double, double>> read_frame_extent(const XmlElement& drawing);

// Description, decorative mark, wrap, position and stacking of a chart frame.
void read_chart_frame_properties(Chart& chart, const XmlElement& drawing);

// Picture fills of the shape, its children and its scene get their image
// source; nothing happens past 32 levels.
void resolve_shape_picture_sources(Shape& shape, const RelationshipMap& relationships,
                                   const MediaCollection& media, int depth = 0);

}  // namespace docx_parse::drawingml
