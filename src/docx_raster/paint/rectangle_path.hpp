#pragma once
// The closed path of a box, for the painters that stroke or clip to one:
// image borders, revision frames and crop masks.

#include <optional>

#include "platform/canvas/path.hpp"

namespace docx_raster {

// Clockwise from the top left; none unless the box is finite with a right
// not before its left and a bottom not above its top.
std::optional<platform::canvas::Path> rectangle_path(float x, float y, float w, float h);

}  // namespace docx_raster
