#pragma once
// Solid colours of the painters: a CSS colour whose alpha is multiplied by
// the primitive's alpha.

#include <expected>
#include <string_view>

#include "docx_raster/errors/raster_error.hpp"
#include "platform/canvas/canvas.hpp"

namespace docx_raster {

// alpha × the call's alpha clamped to 0..1; a product that is not finite or
// is negative gives 0. "bad color: {}" for a colour that does not parse.
std::expected<platform::canvas::Rgba, RasterError> color_with_alpha(std::string_view text,
                                                                    float alpha);

}  // namespace docx_raster
