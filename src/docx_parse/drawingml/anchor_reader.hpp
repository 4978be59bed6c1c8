#pragma once
// Where a floating drawing sits and how text wraps round it, read from its
// `wp:anchor`: the position axes, the stacking and visibility flags, and the
// wrap element with its distances and polygon. Lengths stay EMU as written.

#include <optional>
#include <string_view>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/model/drawing_frame.hpp"

namespace docx_parse::drawingml {

// A wrap polygon visits at most this many points.
inline constexpr std::size_t MAX_WRAP_POLYGON_POINTS = 2048;

// Nothing without the element; `wp:align` beats `wp:posOffset`.
std::optional<PositionAxis> read_position_h(const XmlElement* element);
std::optional<PositionAxis> read_position_v(const XmlElement* element);

// The position of a shape, group, canvas or text box anchor; nothing when
// the anchor records no position at all.
std::optional<ImagePosition> read_anchor_position(const XmlElement& anchor);

// Exactly `wp:wrapNone`, `wp:wrapTight`, `wp:wrapSquare`, `wp:wrapThrough`
// or `wp:wrapTopAndBottom`.
bool is_wrap_element(std::string_view qualified_name);

// The distances an anchor states, side by side with its wrap element's own.
struct AnchorDistances {
    std::optional<double> top, bottom, left, right;
};
AnchorDistances read_anchor_distances(const XmlElement& anchor);

// The first child of `anchor` that is a wrap element, or null.
const XmlElement* find_wrap_element(const XmlElement& anchor);

ImageWrap read_wrap(const XmlElement* wrap, bool behind_text,
                    const std::optional<AnchorDistances>& anchor_distances);

// The wrap of a shape, group, canvas or text box anchor.
ImageWrap read_anchor_wrap(const XmlElement& anchor);

}  // namespace docx_parse::drawingml
