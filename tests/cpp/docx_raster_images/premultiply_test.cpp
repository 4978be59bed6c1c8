/*
 * Checks premultiply_rgba on every pairing of a channel value with an alpha, 65,536 pixels in all.
 * Red and green carry the value, blue is zero, and alpha must stay unchanged. Red must equal c × a
 * / 255 rounded to nearest, with alpha 255 leaving it exactly as it was.
 */
#include "docx_raster/images/premultiply.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace docx_raster {
namespace {

TEST(Premultiply, EveryChannelAndAlphaRoundsToNearest) {
    std::vector<std::uint8_t> pixels;
    // Pixels are laid out alpha-major, 256 values for each alpha, so the check below can find each
    // pixel again by index.
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            pixels.insert(pixels.end(), {std::uint8_t(c), std::uint8_t(c), 0, std::uint8_t(a)});
    premultiply_rgba(pixels);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            // For example, a = 1 and c = 2 sit at (256 + 2) × 4 = 1032.
            const std::size_t i = (std::size_t(a) * 256 + std::size_t(c)) * 4;
            const int expected = a == 255 ? c : int(std::lround(c * a / 255.0));
            ASSERT_EQ(pixels[i], expected) << "c=" << c << " a=" << a;
            ASSERT_EQ(pixels[i + 2], 0);
            ASSERT_EQ(pixels[i + 3], a);
        }
}

}  // namespace
}  // namespace docx_raster
