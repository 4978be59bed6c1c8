/*
 * Parses a CSS colour and multiplies its alpha by the call's clamped alpha.
 */
#include "docx_raster/paint/paint_color.hpp"

#include <algorithm>
#include <cmath>

#include "docx_raster/colors/css_color.hpp"
#include "platform/core/expected.hpp"

namespace docx_raster {

std::expected<platform::canvas::Rgba, RasterError> color_with_alpha(std::string_view text,
                                                                    float alpha) {
    const Color color = TDX_TRY(parse_css_color(text));
    // A NaN call alpha counts as 0; e.g. colour alpha 0.5 with call alpha 2 gives 0.5 × 1 = 0.5.
    const float call_alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    float product = color.alpha * call_alpha;
    if (!std::isfinite(product) || product < 0.0f) product = 0.0f;
    return platform::canvas::Rgba{color.red, color.green, color.blue, std::min(1.0f, product)};
}

}  // namespace docx_raster
