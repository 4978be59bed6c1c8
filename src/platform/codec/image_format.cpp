/*
 * Identifies an image format from its leading signature bytes and gives each CodecError a fixed
 * message. starts_with compares a prefix at a given offset, byte by byte.
 */
#include <algorithm>
#include <array>

#include "platform/codec/image_codec.hpp"

namespace platform::codec {
namespace {

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view prefix, std::size_t at = 0) {
    // The size check comes first, so the comparison never reads past the span. Each char is cast
    // to an unsigned byte so that escapes above 0x7F match whether or not char is signed.
    return bytes.size() >= at + prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin() + at,
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

std::string_view message(CodecError error) {
    switch (error) {
        case CodecError::UnknownFormat:
            return "unknown image format";
        case CodecError::Unsupported:
            return "unsupported image variant";
        case CodecError::Malformed:
            return "malformed image";
        case CodecError::AllocationLimit:
            return "image decoding exceeds its allocation limit";
    }
    // Returned only for a value outside the four enumerators.
    return "image error";
}

std::optional<ImageFormat> sniff_image_format(std::span<const std::uint8_t> bytes) {
    using namespace std::string_view_literals;
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n"sv)) return ImageFormat::Png;
    if (starts_with(bytes, "\xff\xd8\xff"sv)) return ImageFormat::Jpeg;
    if (starts_with(bytes, "GIF87a"sv) || starts_with(bytes, "GIF89a"sv)) return ImageFormat::Gif;
    if (starts_with(bytes, "BM"sv)) return ImageFormat::Bmp;
    // The sv literals keep their embedded zero bytes, so each TIFF prefix is four bytes long.
    if (starts_with(bytes, "II*\0"sv) || starts_with(bytes, "MM\0*"sv)) return ImageFormat::Tiff;
    // WebP needs RIFF at offset 0 and WEBP at offset 8; bytes 4 to 7 are not checked.
    if (starts_with(bytes, "RIFF"sv) && starts_with(bytes, "WEBP"sv, 8)) return ImageFormat::WebP;
    return std::nullopt;
}

}  // namespace platform::codec
