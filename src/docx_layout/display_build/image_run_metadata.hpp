#pragma once
// The decisions every painter of a picture run shares: the link it may
// carry, the flips of its transform text, the frame of the unrotated picture
// inside its rotated bounds, and a box laid out in a turned table cell
// brought back to the page. safe_link_target, rotation_from_transform and
// set_image_run_metadata are declared with the seams.

#include <optional>
#include <string>
#include <string_view>

#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

enum class FlipAxis : std::uint8_t { X, Y };

// Whether the text mirrors along `axis`: "scaleX(-1)" or "scaleY(-1)" once
// spaces are removed. Other spellings of a mirror are not read.
bool transform_has_flip(const std::string* transform, FlipAxis axis);

// href from the hyperlink's href, else `fallback`, through
// safe_link_target; tooltip (also as linkTitle), target, history and
// document location from the hyperlink, all absent without one.
void set_link_metadata(PrimitiveMetadata& metadata, const HyperlinkIn* hyperlink,
                       const std::string* fallback);

// The picture at (x, y) moved by the bounds' offsets; none without bounds.
std::optional<ContentFrame> content_frame_for(const RotationBoundsIn* bounds, double x, double y,
                                              double width, double height);

// The run's tracked change; insertion wins when both are marked.
std::optional<Revision> image_run_revision(const ImageRunIn& run);

struct CellBox {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const CellBox&) const = default;
};

// A box laid out in a turned cell's own frame, on the page: turned a
// quarter clockwise for an angle of 0 or more, counter-clockwise below 0.
// Rounded as the display list writes lengths.
CellBox rotate_cell_box(const CellBox& box, double angle, const CellBox& cell);

// A picture run drawn in the box at (x, y): its rotation (the run's own, else
// read from its transform), opacity, image, crop (none when no side cuts),
// alternative text (its first 2,048 characters) and decorative flag. The
// metadata is the caller's to fill.
ImagePrimitive image_run_primitive(const ImageRunIn& run, double x, double y, double width,
                                   double height);

}  // namespace docx_layout
