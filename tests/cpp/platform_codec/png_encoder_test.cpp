// Encoded PNG files carry only the three chunks, decode back to the pixels
// given, and are the same bytes every time.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec/image_codec.hpp"
#include "platform/codec/png_encoder.hpp"

namespace {

using platform::codec::decode_image;
using platform::codec::encode_png_rgba;

// Walks the chunks after the 8-byte signature. Each chunk is a 4-byte big-endian length, a 4-byte
// type, the data and a 4-byte CRC, so the next one starts 12 + length bytes on. Reading stops once
// fewer than 8 bytes are left.
std::vector<std::string> chunk_types(const std::vector<std::uint8_t>& png) {
    std::vector<std::string> types;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length =
            (std::uint32_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
        at += 12 + length;
    }
    return types;
}

TEST(PngEncoder, ThreeChunksAndExactPixels) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 3 * 2; ++i)
        rgba.insert(rgba.end(),
                    {std::uint8_t(i * 40), std::uint8_t(255 - i), 7, std::uint8_t(i * 51)});
    auto png = encode_png_rgba(3, 2, rgba);
    ASSERT_TRUE(png) << png.error();
    EXPECT_EQ(chunk_types(*png), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // Offset 25 is 8 signature + 4 length + 4 type + 4 width + 4 height + 1 bit depth, which lands
    // on IHDR's colour type byte.
    EXPECT_EQ((*png)[25], 6);  // colour type RGBA
    auto decoded = decode_image(*png, 1 << 20);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, rgba);
    // Encoding the same input twice must give equal bytes.
    EXPECT_EQ(encode_png_rgba(3, 2, rgba), png);
    // A 3x3 image needs 36 bytes, but only 24 are given, so encoding is refused.
    EXPECT_FALSE(encode_png_rgba(3, 3, rgba));
}

}  // namespace
