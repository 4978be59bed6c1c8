#pragma once
// Colours of the display list arrive as CSS colour strings. The parser is
// strict and small: the forms the display-list builder writes, nothing else.

#include <expected>
#include <string_view>

#include "docx_raster/errors/raster_error.hpp"

namespace docx_raster {

// Straight (not premultiplied) components from 0 to 1; every component is a
// byte value divided by 255.
struct Color {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

// The colour of `text`, or the message "bad color: <text>".
std::expected<Color, RasterError> parse_css_color(std::string_view text);

}  // namespace docx_raster
