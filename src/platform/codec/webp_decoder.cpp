/*
 * Reads WebP images through libwebp: WebPGetFeatures gives the size, and the orientation comes
 * from the file's EXIF chunk. decode_webp reuses that info, checks the output size against its
 * limit, decodes into one RGBA buffer four bytes a pixel wide, and applies the orientation last.
 */
#include <webp/decode.h>

#include <algorithm>
#include <cstring>

#include "platform/codec/decoders.hpp"

namespace platform::codec {
namespace {

// The top byte is widened first so that shifting it by 24 stays unsigned.
std::uint32_t u32le(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// The orientation in the file's EXIF chunk, found by walking the RIFF chunks;
// a chunk that runs past the end stops the walk.
Orientation webp_orientation(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view EXIF_PREFIX{"Exif\0\0", 6};
    // 12 skips the RIFF header of tag, size and form type.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = u32le(bytes, at + 4);
        // Written as a subtraction so it cannot overflow, since the loop test ensures at + 8 fits.
        if (size > bytes.size() - at - 8) return 1;
        auto payload = bytes.subspan(at + 8, size);
        if (std::memcmp(bytes.data() + at, "EXIF", 4) == 0) {
            // The prefix is dropped when present, so exif_orientation gets the same payload either
            // way.
            if (payload.size() >= EXIF_PREFIX.size() &&
                std::memcmp(payload.data(), EXIF_PREFIX.data(), EXIF_PREFIX.size()) == 0)
                payload = payload.subspan(EXIF_PREFIX.size());
            return exif_orientation(payload);
        }
        // Chunks are padded to an even size, so a 5-byte chunk moves `at` on by 14.
        at += 8 + std::size_t{size} + (size & 1);
    }
    return 1;
}

}  // namespace

std::expected<ImageInfo, CodecError> read_webp_info(std::span<const std::uint8_t> bytes) {
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        return std::unexpected(CodecError::Malformed);
    if (features.width <= 0 || features.height <= 0) return std::unexpected(CodecError::Malformed);
    return ImageInfo{ImageFormat::WebP, static_cast<std::uint32_t>(features.width),
                     static_cast<std::uint32_t>(features.height), webp_orientation(bytes)};
}

std::expected<RgbaImage, CodecError> decode_webp(std::span<const std::uint8_t> bytes,
                                                 std::size_t allocation_limit) {
    auto info = read_webp_info(bytes);
    if (!info) return std::unexpected(info.error());
    const std::uint64_t size = decoded_output_size(*info);
    if (size > allocation_limit) return std::unexpected(CodecError::AllocationLimit);
    RgbaImage image{info->width, info->height, std::vector<std::uint8_t>(size)};
    // The stride is width * 4; a null result means decoding failed.
    if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.pixels.data(), image.pixels.size(),
                           static_cast<int>(info->width * 4)) == nullptr)
        return std::unexpected(CodecError::Malformed);
    return apply_orientation(std::move(image), info->orientation);
}

}  // namespace platform::codec
