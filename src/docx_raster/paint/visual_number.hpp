#pragma once
// Numbers inside the free JSON values of a primitive's drawing properties
// (fillPaint, strokePaint, an image border): read as 32-bit floats, and
// refused when they are not numbers or do not fit.

#include <expected>

#include "docx_raster/errors/raster_error.hpp"
#include "platform/json/value.hpp"

namespace docx_raster {

// "visual field must be a number" for any other kind (null included);
// "visual field is outside the raster coordinate range" when the number is
// not finite as a 32-bit float.
std::expected<float, RasterError> visual_number(const platform::json::Value& value);

// Each element of an array in order; "visual field must be a number array"
// when the value is not an array.
std::expected<std::vector<float>, RasterError> visual_numbers(const platform::json::Value& value);

}  // namespace docx_raster
