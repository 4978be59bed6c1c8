/*
 * Renders a RasterError as the text the caller shows. Cap errors are formatted from their width,
 * height and cap by the platform's pixmap cap messages, and refusals give their stored message
 * unchanged.
 */
#include "docx_raster/errors/raster_error.hpp"

namespace docx_raster {

std::string RasterError::message() const {
    struct Text {
        std::string operator()(const SideCap& e) const {
            return platform::pixmap_side_cap_message(e.width, e.height, e.cap);
        }
        std::string operator()(const PixelCap& e) const {
            return platform::pixmap_pixel_cap_message(e.width, e.height, e.cap);
        }
        std::string operator()(const Refusal& e) const { return e.message; }
    };
    return std::visit(Text{}, value_);
}

}  // namespace docx_raster
