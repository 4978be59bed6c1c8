/*
 * Narrows display-list numbers to 32-bit floats for painting, refusing any value that is not
 * finite once narrowed, and converts page sides to whole pixel counts.
 */
#include "docx_raster/paint/raster_number.hpp"

#include <cmath>

namespace docx_raster {

RasterError outside_raster_range() {
    return RasterError::refusal("display-list number is outside the raster coordinate range");
}

std::expected<float, RasterError> raster_float(const docx_layout::DisplayNumber& number) {
    // A finite double beyond the float range narrows to infinity and is refused here.
    const float value = static_cast<float>(number.to_double());
    if (!std::isfinite(value)) return std::unexpected(outside_raster_range());
    return value;
}

std::expected<float, RasterError> raster_float(
    const std::optional<docx_layout::DisplayNumber>& number, float fallback) {
    // An absent number returns the fallback without any check.
    if (!number) return fallback;
    return raster_float(*number);
}

std::expected<std::uint32_t, RasterError> page_dimension_px(
    const docx_layout::DisplayNumber& number, std::string_view name) {
    const double wide = number.to_double();
    const float value = static_cast<float>(wide);
    if (!std::isfinite(value)) return std::unexpected(outside_raster_range());
    // 2^-150 and below rounds to no positive 32-bit float.
    const double ceiling = std::ceil(static_cast<double>(value));
    // Positivity is tested on the double, because tiny positive values would round to zero as
    // floats. A side of 0.3 becomes 1 pixel. A ceiling of exactly 4294967296 is accepted and
    // clamped to 4294967295, and anything larger is refused.
    if (!(wide > std::ldexp(1.0, -150)) || ceiling > 4294967296.0)
        return std::unexpected(RasterError::refusal("{} must be finite and positive", name));
    const double clamped = std::min(ceiling, 4294967295.0);
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(clamped));
}

}  // namespace docx_raster
