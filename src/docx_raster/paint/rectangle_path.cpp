/*
 * Builds a closed four-corner path for an axis-aligned box, refusing boxes that are not finite or
 * have negative size.
 */
#include "docx_raster/paint/rectangle_path.hpp"

#include <cmath>

namespace docx_raster {

std::optional<platform::canvas::Path> rectangle_path(float x, float y, float w, float h) {
    const float right = x + w;
    const float bottom = y + h;
    // The edges are checked after adding, so a sum that overflows to infinity is refused. A zero
    // width or height still passes.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(right) || !std::isfinite(bottom) ||
        !(right >= x) || !(bottom >= y))
        return std::nullopt;
    platform::canvas::PathBuilder builder;
    builder.move_to(x, y);
    builder.line_to(right, y);
    builder.line_to(right, bottom);
    builder.line_to(x, bottom);
    builder.close();
    return std::move(builder).finish();
}

}  // namespace docx_raster
