/*
 * Declares, for six formats, a header reader returning ImageInfo and a decoder returning RgbaImage
 * under the caller's byte limit. The info readers take no limit of their own; the JPEG and PNG
 * ones pass DEFAULT_INFO_LIMIT, 64 << 20 = 67,108,864 bytes, to their libraries.
 */
#pragma once
// One reader and one decoder per format, behind the dispatch on the sniffed
// format. Inside the component only.

#include "platform/codec/image_codec.hpp"

namespace platform::codec {

// Reading a header allocates little; this bounds what a header read may take.
inline constexpr std::size_t DEFAULT_INFO_LIMIT = std::size_t{64} << 20;

// The PNG and JPEG readers report the EXIF orientation, and their decoders apply it. A decoded
// image can therefore be the info's height wide and width tall.
std::expected<ImageInfo, CodecError> read_png_info(std::span<const std::uint8_t> bytes);
std::expected<RgbaImage, CodecError> decode_png(std::span<const std::uint8_t> bytes,
                                                std::size_t allocation_limit);

std::expected<ImageInfo, CodecError> read_bmp_info(std::span<const std::uint8_t> bytes);
std::expected<RgbaImage, CodecError> decode_bmp(std::span<const std::uint8_t> bytes,
                                                std::size_t allocation_limit);

std::expected<ImageInfo, CodecError> read_jpeg_info(std::span<const std::uint8_t> bytes);
std::expected<RgbaImage, CodecError> decode_jpeg(std::span<const std::uint8_t> bytes,
                                                 std::size_t allocation_limit);

std::expected<ImageInfo, CodecError> read_webp_info(std::span<const std::uint8_t> bytes);
std::expected<RgbaImage, CodecError> decode_webp(std::span<const std::uint8_t> bytes,
                                                 std::size_t allocation_limit);

// The GIF and BMP readers always report orientation 1, and their decoders return pixels unturned.
std::expected<ImageInfo, CodecError> read_gif_info(std::span<const std::uint8_t> bytes);
std::expected<RgbaImage, CodecError> decode_gif(std::span<const std::uint8_t> bytes,
                                                std::size_t allocation_limit);

std::expected<ImageInfo, CodecError> read_tiff_info(std::span<const std::uint8_t> bytes);
std::expected<RgbaImage, CodecError> decode_tiff(std::span<const std::uint8_t> bytes,
                                                 std::size_t allocation_limit);

}  // namespace platform::codec
