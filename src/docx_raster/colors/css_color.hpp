#pragma once
// Colours of the display list arrive as CSS colour strings. The parser is
// strict and small: the forms the display-list builder writes, nothing else.

#include <expected>
#include <string_view>

#include "docx_raster/errors/raster_error.hpp"
#include "platform/canvas/paint.hpp"

namespace docx_raster {

// Straight (not premultiplied) components from 0 to 1, as the canvas paints
// them; every component a parsed colour has is a byte value divided by 255.
using Color = platform::canvas::Rgba;

// The colour of `text`, or the message "bad color: <text>".
std::expected<Color, RasterError> parse_css_color(std::string_view text);

}  // namespace docx_raster
