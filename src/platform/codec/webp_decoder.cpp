#include <webp/decode.h>

#include "platform/codec/decoders.hpp"

namespace platform::codec {

std::expected<ImageInfo, CodecError> read_webp_info(std::span<const std::uint8_t> bytes) {
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        return std::unexpected(CodecError::Malformed);
    if (features.width <= 0 || features.height <= 0) return std::unexpected(CodecError::Malformed);
    return ImageInfo{ImageFormat::WebP, static_cast<std::uint32_t>(features.width),
                     static_cast<std::uint32_t>(features.height), 1};
}

std::expected<RgbaImage, CodecError> decode_webp(std::span<const std::uint8_t> bytes,
                                                 std::size_t allocation_limit) {
    auto info = read_webp_info(bytes);
    if (!info) return std::unexpected(info.error());
    const std::uint64_t size = decoded_output_size(*info);
    if (size > allocation_limit) return std::unexpected(CodecError::AllocationLimit);
    RgbaImage image{info->width, info->height, std::vector<std::uint8_t>(size)};
    if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.pixels.data(), image.pixels.size(),
                           static_cast<int>(info->width * 4)) == nullptr)
        return std::unexpected(CodecError::Malformed);
    return image;
}

}  // namespace platform::codec
