#pragma once
// Image files are hostile input. Every decoder here reports the dimensions
// and orientation first, from the header alone, so the caller can refuse an
// image before a pixel is allocated, and then decodes under an allocation
// limit into straight 8-bit RGBA with the declared orientation applied.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::codec {

enum class ImageFormat : std::uint8_t { Png, Jpeg, Gif, Bmp, Tiff, WebP };

enum class CodecError : std::uint8_t {
    UnknownFormat,    // the leading bytes name no supported format
    Unsupported,      // a known format in a variant we do not decode
    Malformed,        // the bytes break the format
    AllocationLimit,  // decoding would pass the allocation limit
};

std::string_view message(CodecError error);

// EXIF orientation values 1 to 8; 1 is the picture as stored.
using Orientation = std::uint8_t;

struct ImageInfo {
    ImageFormat format = ImageFormat::Png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Orientation orientation = 1;
};

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

std::optional<ImageFormat> sniff_image_format(std::span<const std::uint8_t> bytes);

// The stored width and height (before orientation) and the orientation.
std::expected<ImageInfo, CodecError> read_image_info(std::span<const std::uint8_t> bytes);

// What a decode hands back: 4 bytes a pixel.
constexpr std::uint64_t decoded_output_size(const ImageInfo& info) {
    return std::uint64_t{info.width} * info.height * 4;
}

std::expected<RgbaImage, CodecError> decode_image(std::span<const std::uint8_t> bytes,
                                                  std::size_t allocation_limit);

// The picture turned as an EXIF orientation value says; unknown values leave
// it as it is.
RgbaImage apply_orientation(RgbaImage image, Orientation orientation);

// The orientation tag of an EXIF block (a TIFF structure), 1 when absent.
Orientation exif_orientation(std::span<const std::uint8_t> tiff);

}  // namespace platform::codec
