/*
 * Scales each pixel's three colour bytes by its alpha byte in place, four bytes at a time; a
 * trailing partial pixel is left untouched.
 */
#include "docx_raster/images/premultiply.hpp"

namespace docx_raster {

void premultiply_rgba(std::span<std::uint8_t> pixels) {
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        const std::uint32_t a = pixels[i + 3];
        if (a == 255) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            // Adding 128 and then t >> 8 approximates rounded division by 255: c = 255 and a = 128
            // give t = 32768, then (32768 + 128) >> 8 = 128.
            const std::uint32_t t = pixels[i + k] * a + 128;
            pixels[i + k] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
        }
    }
}

}  // namespace docx_raster
