#pragma once
// How display-list numbers reach the raster: as 32-bit floats, and a number
// that is not finite as one fails the paint rather than drawing garbage.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "docx_layout/display_list/display_number.hpp"
#include "docx_raster/errors/raster_error.hpp"

namespace docx_raster {

// "display-list number is outside the raster coordinate range".
std::expected<float, RasterError> raster_float(const docx_layout::DisplayNumber& number);
// `fallback` when absent.
std::expected<float, RasterError> raster_float(
    const std::optional<docx_layout::DisplayNumber>& number, float fallback);
RasterError outside_raster_range();

// A page side in whole pixels, at least 1: "{} must be finite and positive"
// with `name` ("page width") for a side of zero or less.
std::expected<std::uint32_t, RasterError> page_dimension_px(
    const docx_layout::DisplayNumber& number, std::string_view name);

}  // namespace docx_raster
