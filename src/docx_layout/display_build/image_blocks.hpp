#pragma once
// Pictures standing as blocks and text boxes: an image block's link, flips,
// frame and effects on its primitive, its crop, and a text box's fill,
// outline and paragraphs. The three are declared with the seams; this adds
// the picture of an image block placed by a story (a header or footer, a
// note) rather than by a page fragment.

#include <vector>

#include "docx_layout/display_list/display_list.hpp"
#include "docx_layout/wire/block_in.hpp"

namespace docx_layout {

// The block's picture at (x, y), width x height, with its own positions
// and content controls.
ImagePrimitive story_image_primitive(const ImageBlockIn& block, double x, double y, double width,
                                     double height);

}  // namespace docx_layout
