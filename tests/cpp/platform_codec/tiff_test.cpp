/*
 * Builds a tiny TIFF by hand and checks that it decodes, that its orientation tag turns the image,
 * and that truncated copies are refused. put16 and put32 write values low byte first, matching the
 * "II" byte order. small_tiff lays out the header, one directory of eleven entries, the
 * bits-per-sample array and six pixel bytes, with each offset computed ahead of time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/codec/image_codec.hpp"

namespace platform::codec {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, which is the little-endian order that "II" declares.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// An uncompressed little-endian 2x1 RGB file, left red and right blue, with
// the given orientation tag.
Bytes small_tiff(std::uint16_t orientation) {
    constexpr std::uint32_t ENTRIES = 11;
    // Header 8 + entry count 2 + 11 × 12 entry bytes + 4 for the next-directory offset gives 146.
    // The pixels then start at 152, after three 16-bit sample sizes.
    constexpr std::uint32_t BITS_AT = 8 + 2 + ENTRIES * 12 + 4;
    constexpr std::uint32_t PIXELS_AT = BITS_AT + 6;
    Bytes b = {'I', 'I', 42, 0};
    put32(b, 8);
    put16(b, ENTRIES);
    const auto entry = [&b](std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                            std::uint32_t value) {
        put16(b, tag);
        put16(b, type);
        put32(b, count);
        // A single 16-bit value sits at the start of the 4-byte value field, padded with zero.
        if (type == 3 && count == 1) {
            put16(b, value);
            put16(b, 0);
        } else {
            put32(b, value);
        }
    };
    entry(256, 3, 1, 2);          // width
    entry(257, 3, 1, 1);          // height
    // Three 16-bit values don't fit in the 4-byte field, so the entry holds their offset instead.
    entry(258, 3, 3, BITS_AT);    // bits per sample
    entry(259, 3, 1, 1);          // no compression
    entry(262, 3, 1, 2);          // RGB
    entry(273, 4, 1, PIXELS_AT);  // strip offset
    entry(274, 3, 1, orientation);
    entry(277, 3, 1, 3);  // samples per pixel
    entry(278, 3, 1, 1);  // rows per strip
    entry(279, 4, 1, 6);  // strip bytes
    entry(284, 3, 1, 1);  // chunky
    // A next-directory offset of 0 ends the chain after this one directory.
    put32(b, 0);
    for (int i = 0; i < 3; ++i) put16(b, 8);
    b.insert(b.end(), {255, 0, 0, 0, 0, 255});
    return b;
}

TEST(TiffCodec, StripsDecodeWithTheirOrientation) {
    const Bytes plain = small_tiff(1);
    auto image = decode_image(plain, 1 << 20);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 2u);
    // Each RGB pixel comes out as RGBA with alpha 255, red first and then blue.
    EXPECT_EQ(image->pixels, (Bytes{255, 0, 0, 255, 0, 0, 255, 255}));

    const Bytes turned = small_tiff(6);
    auto info = read_image_info(turned);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->format, ImageFormat::Tiff);
    EXPECT_EQ(info->width, 2u);
    EXPECT_EQ(info->height, 1u);
    EXPECT_EQ(info->orientation, 6);
    auto rotated = decode_image(turned, 1 << 20);
    ASSERT_TRUE(rotated.has_value());
    EXPECT_EQ(rotated->width, 1u);
    EXPECT_EQ(rotated->height, 2u);
    // Orientation 6 turns the 2x1 strip into a 1x2 column, and the red pixel still comes first.
    EXPECT_EQ(rotated->pixels, (Bytes{255, 0, 0, 255, 0, 0, 255, 255}));
    // A limit of 7 is too small for this image, so decoding is refused.
    EXPECT_FALSE(decode_image(plain, 7).has_value());
}

TEST(TiffCodec, CutFilesAreRefused) {
    const Bytes tiff = small_tiff(1);
    // The cuts land in the header (4), right after it (8), inside the entry list (60), and inside
    // the six pixel bytes that start at 152 (size - 3).
    for (std::size_t cut : {std::size_t{4}, std::size_t{8}, std::size_t{60}, tiff.size() - 3}) {
        const Bytes truncated(tiff.begin(), tiff.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(decode_image(truncated, 1 << 20).has_value()) << cut;
    }
}

}  // namespace
}  // namespace platform::codec
