/*
 * Reads the numbers in a primitive's free JSON drawing properties as 32-bit floats. A value that
 * is not a number, or whose float form is not finite, is refused. The array form checks each
 * element in turn and stops at the first refusal.
 */
#include "docx_raster/paint/visual_number.hpp"

#include <cmath>

#include "platform/core/expected.hpp"

namespace docx_raster {

std::expected<float, RasterError> visual_number(const platform::json::Value& value) {
    if (!value.is_number())
        return std::unexpected(RasterError::refusal("visual field must be a number"));
    // The value is narrowed to float before the finiteness test, so the test judges the value as
    // it will be used.
    const auto number = static_cast<float>(value.to_double());
    if (!std::isfinite(number))
        return std::unexpected(
            RasterError::refusal("visual field is outside the raster coordinate range"));
    return number;
}

std::expected<std::vector<float>, RasterError> visual_numbers(const platform::json::Value& value) {
    if (!value.is_array())
        return std::unexpected(RasterError::refusal("visual field must be a number array"));
    std::vector<float> numbers;
    numbers.reserve(value.as_array().size());
    // TDX_TRY returns the first element's refusal at once, so no partial list is ever returned.
    for (const auto& element : value.as_array()) numbers.push_back(TDX_TRY(visual_number(element)));
    return numbers;
}

}  // namespace docx_raster
