/*
 * Routes each call to a format's header reader or decoder by sniffing the leading bytes again on
 * every call. Bytes that match no signature give UnknownFormat without reaching any decoder. The
 * allocation limit passes through unchanged, and each case returns the reader's or decoder's own
 * result, error included.
 */
#include "platform/codec/decoders.hpp"

namespace platform::codec {

std::expected<ImageInfo, CodecError> read_image_info(std::span<const std::uint8_t> bytes) {
    const auto format = sniff_image_format(bytes);
    if (!format) return std::unexpected(CodecError::UnknownFormat);
    switch (*format) {
        case ImageFormat::Png:
            return read_png_info(bytes);
        case ImageFormat::Jpeg:
            return read_jpeg_info(bytes);
        case ImageFormat::Bmp:
            return read_bmp_info(bytes);
        case ImageFormat::WebP:
            return read_webp_info(bytes);
        case ImageFormat::Gif:
            return read_gif_info(bytes);
        case ImageFormat::Tiff:
            return read_tiff_info(bytes);
    }
    // Reached only if the sniffed value is none of the enumerators listed.
    return std::unexpected(CodecError::Unsupported);
}

std::expected<RgbaImage, CodecError> decode_image(std::span<const std::uint8_t> bytes,
                                                  std::size_t allocation_limit) {
    const auto format = sniff_image_format(bytes);
    if (!format) return std::unexpected(CodecError::UnknownFormat);
    switch (*format) {
        case ImageFormat::Png:
            return decode_png(bytes, allocation_limit);
        case ImageFormat::Jpeg:
            return decode_jpeg(bytes, allocation_limit);
        case ImageFormat::Bmp:
            return decode_bmp(bytes, allocation_limit);
        case ImageFormat::WebP:
            return decode_webp(bytes, allocation_limit);
        case ImageFormat::Gif:
            return decode_gif(bytes, allocation_limit);
        case ImageFormat::Tiff:
            return decode_tiff(bytes, allocation_limit);
    }
    // As in read_image_info, reached only for a value outside the listed enumerators.
    return std::unexpected(CodecError::Unsupported);
}

}  // namespace platform::codec
