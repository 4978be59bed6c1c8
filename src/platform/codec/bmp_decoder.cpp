/*
 * Parses a BMP file held in memory into straight RGBA. read_header reads the 14-byte file header
 * and then either a 12-byte core header or an info header of 40 bytes or more. It checks bit
 * depth, compression and bounds, and fills a BmpHeader; read_bmp_info and decode_bmp both call it
 * first. decode_bmp then walks the rows, bottom-up unless the height was negative. It turns
 * palette indexes, 24-bit BGR triples or masked 16- and 32-bit words into 4 output bytes per
 * pixel, and channel scales each masked field to 0..255.
 */
#include <array>
#include <bit>
#include <cstdlib>

#include "platform/codec/decoders.hpp"

namespace platform::codec {
namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

// Little-endian reads. The caller must already know that bytes at through at+1 (at+3 for u32) lie
// inside b.
std::uint32_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return u16(b, at) | (u16(b, at + 2) << 16);
}

// Header values after validation. palette_entry is 4 bytes for info headers and 3 for the core
// header, palette_offset is where the colour table starts, and masks hold the bit fields used for
// 16 and 32 bits.
struct BmpHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool top_down = false;
    std::uint32_t bits = 0;
    std::uint32_t compression = BI_RGB;
    std::size_t pixel_offset = 0;
    std::size_t palette_offset = 0;
    std::size_t palette_entry = 4;
    std::size_t palette_count = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
};

// Every field is checked here, once; the decoder below trusts the result.
std::expected<BmpHeader, CodecError> read_header(std::span<const std::uint8_t> b) {
    // 26 bytes covers the file header plus a core header, whose last field read, the bit count,
    // sits at 24..25.
    if (b.size() < 26) return std::unexpected(CodecError::Malformed);
    BmpHeader h;
    h.pixel_offset = u32(b, 10);
    const std::uint32_t dib = u32(b, 14);
    // A 12-byte core header stores width and height as unsigned 16-bit values, so its images are
    // never top-down.
    if (dib == 12) {
        h.width = u16(b, 18);
        h.height = u16(b, 20);
        h.bits = u16(b, 24);
        h.palette_entry = 3;
    } else if (dib >= 40) {
        // An info header needs at least 54 bytes, since the last field read, the palette count,
        // sits at 46..49.
        if (b.size() < 14 + std::size_t{40}) return std::unexpected(CodecError::Malformed);
        const auto width = static_cast<std::int32_t>(u32(b, 18));
        const auto height = static_cast<std::int32_t>(u32(b, 22));
        // A negative height means the rows are stored top-down. INT32_MIN is refused because
        // std::abs of it would overflow.
        if (width <= 0 || height == 0 || height == INT32_MIN)
            return std::unexpected(CodecError::Malformed);
        h.width = static_cast<std::uint32_t>(width);
        h.top_down = height < 0;
        h.height = static_cast<std::uint32_t>(std::abs(height));
        h.bits = u16(b, 28);
        h.compression = u32(b, 30);
        h.palette_count = u32(b, 46);
    } else {
        return std::unexpected(CodecError::Malformed);
    }
    // Catches a zero width or height from the core header, which the info-header branch has not
    // checked.
    if (h.width == 0 || h.height == 0) return std::unexpected(CodecError::Malformed);
    // The colour table starts right after the DIB header, whose size includes its own 4-byte size
    // field.
    h.palette_offset = 14 + std::size_t{dib};
    switch (h.bits) {
        case 1:
        case 4:
        case 8:
            if (h.compression != BI_RGB) return std::unexpected(CodecError::Unsupported);
            // A missing or oversized palette count becomes the full 2^bits entries, e.g. 16 for 4
            // bits. A smaller declared count is kept, and decode_bmp paints indexes past it black.
            if (h.palette_count == 0 || h.palette_count > (std::size_t{1} << h.bits))
                h.palette_count = std::size_t{1} << h.bits;
            break;
        case 16:
        case 32:
            if (h.compression == BI_RGB) {
                // Without BITFIELDS, 16 bits uses 5-5-5 masks and 32 bits uses 8-8-8 masks.
                // Neither has an alpha mask, so channel returns 255 for alpha.
                h.masks = h.bits == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                       : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
            } else if (h.compression == BI_BITFIELDS) {
                // The masks follow a 40-byte header, or lie inside a longer one.
                if (b.size() < 14 + std::size_t{40} + 12)
                    return std::unexpected(CodecError::Malformed);
                // Masks at 54, 58 and 62 are the 12 bytes after a 40-byte header or fields of a
                // longer one. Alpha is read only for headers of 56 bytes or more that the buffer
                // can hold.
                h.masks = {u32(b, 54), u32(b, 58), u32(b, 62), 0};
                if (dib >= 56 && b.size() >= 70) h.masks[3] = u32(b, 66);
                if (dib == 40) h.palette_offset += 12;
            } else {
                return std::unexpected(CodecError::Unsupported);
            }
            break;
        case 24:
            if (h.compression != BI_RGB) return std::unexpected(CodecError::Unsupported);
            break;
        default:
            return std::unexpected(CodecError::Unsupported);
    }
    // Rows are padded to a multiple of 4 bytes. At 24 bits and width 5: (120 + 31) / 32 * 4 = 16
    // bytes, 15 of pixels and one of padding.
    const std::uint64_t stride = (std::uint64_t{h.bits} * h.width + 31) / 32 * 4;
    // Every row must lie between pixel_offset and the end of the buffer. pixel_offset is tested
    // first so that the subtraction cannot wrap.
    if (h.pixel_offset > b.size() || stride * h.height > b.size() - h.pixel_offset)
        return std::unexpected(CodecError::Malformed);
    // The colour table must fit as well, so that palette reads in decode_bmp stay inside the
    // buffer.
    if (h.bits <= 8 && h.palette_offset + h.palette_count * h.palette_entry > b.size())
        return std::unexpected(CodecError::Malformed);
    return h;
}

// Scales a masked field to 8 bits. For mask 0x7C00, shift is 10 and max is 31, so a field of 31
// gives 255 and a field of 16 gives 16 * 255 / 31 = 131. A zero mask, like the absent alpha, gives
// 255.
std::uint8_t channel(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return 255;
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    return static_cast<std::uint8_t>(std::uint64_t{(value & mask) >> shift} * 255 / max);
}

}  // namespace

// BMP headers carry no orientation here, so 1 is reported.
std::expected<ImageInfo, CodecError> read_bmp_info(std::span<const std::uint8_t> bytes) {
    auto header = read_header(bytes);
    if (!header) return std::unexpected(header.error());
    return ImageInfo{ImageFormat::Bmp, header->width, header->height, 1};
}

std::expected<RgbaImage, CodecError> decode_bmp(std::span<const std::uint8_t> bytes,
                                                std::size_t allocation_limit) {
    auto header = read_header(bytes);
    if (!header) return std::unexpected(header.error());
    const BmpHeader& h = *header;
    // The output size is checked against the caller's limit before the vector is made. 64-bit math
    // keeps width * height * 4 from wrapping.
    const std::uint64_t size = std::uint64_t{h.width} * h.height * 4;
    if (size > allocation_limit) return std::unexpected(CodecError::AllocationLimit);
    RgbaImage image{h.width, h.height, std::vector<std::uint8_t>(size)};
    // This is the same stride read_header used to prove that every row fits in the buffer.
    const std::size_t stride = (std::size_t{h.bits} * h.width + 31) / 32 * 4;
    for (std::uint32_t y = 0; y < h.height; ++y) {
        // Output row y reads file row y when top-down, else file row height-1-y, because bottom-up
        // files store the last row first.
        const std::size_t row = h.pixel_offset + (h.top_down ? y : h.height - 1 - y) * stride;
        std::uint8_t* out = &image.pixels[std::size_t{y} * h.width * 4];
        for (std::uint32_t x = 0; x < h.width; ++x, out += 4) {
            if (h.bits <= 8) {
                const std::size_t bit = std::size_t{x} * h.bits;
                // Indexes are packed most significant bit first. At 4 bits, x = 0 shifts by 4 and
                // x = 1 shifts by 0, and then the mask 0xF keeps the low nibble.
                const std::uint32_t index =
                    (bytes[row + bit / 8] >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
                // An index past the palette paints black rather than reading on.
                if (index >= h.palette_count) {
                    out[0] = out[1] = out[2] = 0;
                    out[3] = 255;
                    continue;
                }
                const std::size_t entry = h.palette_offset + index * h.palette_entry;
                // Palette entries, like 24-bit pixels, are stored blue, green, red, so the bytes
                // are swapped into RGB order.
                out[0] = bytes[entry + 2];
                out[1] = bytes[entry + 1];
                out[2] = bytes[entry];
                out[3] = 255;
            } else if (h.bits == 24) {
                const std::size_t at = row + std::size_t{x} * 3;
                out[0] = bytes[at + 2];
                out[1] = bytes[at + 1];
                out[2] = bytes[at];
                out[3] = 255;
            } else {
                const std::size_t at = row + std::size_t{x} * (h.bits / 8);
                // 16- and 32-bit pixels are little-endian words, split by the four masks in R, G,
                // B, A order to match the output bytes.
                const std::uint32_t value = h.bits == 16 ? u16(bytes, at) : u32(bytes, at);
                for (int k = 0; k < 4; ++k) out[k] = channel(value, h.masks[k]);
            }
        }
    }
    return image;
}

}  // namespace platform::codec
