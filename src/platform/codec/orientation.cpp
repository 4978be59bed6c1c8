/*
 * Reads the EXIF orientation tag from a TIFF structure and turns an RGBA picture to match it.
 * exif_orientation checks the byte-order mark and the value 42, then scans only the first IFD for
 * tag 0x0112. It answers 1 whenever anything is out of bounds or malformed. apply_orientation
 * builds a new image by mapping each output pixel back to its source pixel.
 */
#include <cstring>

#include "platform/codec/image_codec.hpp"

namespace platform::codec {
namespace {

// The byte order comes from the TIFF header: II means little-endian, MM means big-endian. Bounds
// are the caller's to check.
std::uint32_t read_u16(std::span<const std::uint8_t> b, std::size_t at, bool little) {
    return little ? b[at] | (b[at + 1] << 8) : (b[at] << 8) | b[at + 1];
}

std::uint32_t read_u32(std::span<const std::uint8_t> b, std::size_t at, bool little) {
    return little ? read_u16(b, at, true) | (read_u16(b, at + 2, true) << 16)
                  : (read_u16(b, at, false) << 16) | read_u16(b, at + 2, false);
}

}  // namespace

Orientation exif_orientation(std::span<const std::uint8_t> tiff) {
    if (tiff.size() < 8) return 1;
    bool little = false;
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        little = true;
    } else if (!(tiff[0] == 'M' && tiff[1] == 'M')) {
        return 1;
    }
    if (read_u16(tiff, 2, little) != 42) return 1;
    // Kept in 64 bits so that ifd + 2 and the entry offsets cannot wrap on a large stored offset.
    const std::uint64_t ifd = read_u32(tiff, 4, little);
    if (ifd + 2 > tiff.size()) return 1;
    const std::uint32_t count = read_u16(tiff, ifd, little);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Entries are 12 bytes each: tag, type, count, then a 4-byte value field. Each entry is
        // checked to fit before it is read.
        const std::uint64_t entry = ifd + 2 + std::uint64_t{i} * 12;
        if (entry + 12 > tiff.size()) return 1;
        if (read_u16(tiff, entry, little) != 0x0112) continue;
        // A SHORT value sits in the first two bytes of the value field.
        if (read_u16(tiff, entry + 2, little) != 3) return 1;
        // A value outside 1 to 8 also falls back to 1. In little-endian order the bytes 06 00 give
        // 6.
        const std::uint32_t value = read_u16(tiff, entry + 8, little);
        return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : 1;
    }
    return 1;
}

RgbaImage apply_orientation(RgbaImage image, Orientation orientation) {
    // Value 1 and unknown values return the image unchanged.
    if (orientation < 2 || orientation > 8) return image;
    const std::uint32_t w = image.width;
    const std::uint32_t h = image.height;
    // Orientations 5 to 8 transpose, so the output is h wide and w tall. The pixel count, and so
    // the buffer size, stays the same.
    const bool swaps = orientation >= 5;
    RgbaImage out;
    out.width = swaps ? h : w;
    out.height = swaps ? w : h;
    out.pixels.resize(image.pixels.size());
    for (std::uint32_t y = 0; y < out.height; ++y) {
        for (std::uint32_t x = 0; x < out.width; ++x) {
            std::uint32_t sx = x;
            std::uint32_t sy = y;
            // Maps output to source. For 6 with w = 4 and h = 3, the output is 3 wide, and output
            // (0, 0) takes source (0, 2), the bottom-left pixel: a quarter turn clockwise.
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y;
                    sy = x;
                    break;
                case 6:
                    sx = y;
                    sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y;
                    sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y;
                    sy = x;
                    break;
            }
            std::memcpy(&out.pixels[(std::size_t{y} * out.width + x) * 4],
                        &image.pixels[(std::size_t{sy} * w + sx) * 4], 4);
        }
    }
    return out;
}

}  // namespace platform::codec
