/*
 * Decodes PNG through libspng from an in-memory buffer. open_png creates a context, attaches the
 * bytes and bounds chunk memory. read_png_info then reads IHDR for the stored size and the eXIf
 * data for orientation. decode_png asks the library for the RGBA8 size, checks it against the
 * caller's limit, decodes into a buffer of that size and applies the orientation.
 */
#include <spng.h>

#include <memory>

#include "platform/codec/decoders.hpp"
#include "platform/codec/spng_context.hpp"

namespace platform::codec {
namespace {

// Chunk memory is held to the same limit as the pixels, so a huge text or
// ICC chunk cannot get round it.
std::expected<SpngContext, CodecError> open_png(std::span<const std::uint8_t> bytes,
                                                std::size_t allocation_limit) {
    SpngContext context(spng_ctx_new(0));
    // A context that cannot be created is reported as an allocation failure.
    if (!context) return std::unexpected(CodecError::AllocationLimit);
    // Both the per-chunk size and the chunk cache are capped at the same limit.
    if (spng_set_png_buffer(context.get(), bytes.data(), bytes.size()) != 0 ||
        spng_set_chunk_limits(context.get(), allocation_limit, allocation_limit) != 0)
        return std::unexpected(CodecError::Malformed);
    return context;
}

Orientation png_orientation(spng_ctx* context) {
    spng_exif exif{};
    // No eXIf data, or any error in getting it, means orientation 1.
    if (spng_get_exif(context, &exif) != 0 || exif.data == nullptr) return 1;
    return exif_orientation({reinterpret_cast<const std::uint8_t*>(exif.data), exif.length});
}

}  // namespace

std::expected<ImageInfo, CodecError> read_png_info(std::span<const std::uint8_t> bytes) {
    auto context = open_png(bytes, DEFAULT_INFO_LIMIT);
    if (!context) return std::unexpected(context.error());
    spng_ihdr ihdr{};
    if (spng_get_ihdr(context->get(), &ihdr) != 0) return std::unexpected(CodecError::Malformed);
    // Width and height come from IHDR, before any orientation.
    return ImageInfo{ImageFormat::Png, ihdr.width, ihdr.height, png_orientation(context->get())};
}

std::expected<RgbaImage, CodecError> decode_png(std::span<const std::uint8_t> bytes,
                                                std::size_t allocation_limit) {
    auto context = open_png(bytes, allocation_limit);
    if (!context) return std::unexpected(context.error());
    spng_ihdr ihdr{};
    if (spng_get_ihdr(context->get(), &ihdr) != 0) return std::unexpected(CodecError::Malformed);
    std::size_t size = 0;
    // The library's own figure for 8-bit RGBA output is what gets checked against the limit and
    // allocated.
    if (spng_decoded_image_size(context->get(), SPNG_FMT_RGBA8, &size) != 0)
        return std::unexpected(CodecError::Malformed);
    if (size > allocation_limit) return std::unexpected(CodecError::AllocationLimit);
    const Orientation orientation = png_orientation(context->get());
    RgbaImage image{ihdr.width, ihdr.height, std::vector<std::uint8_t>(size)};
    // SPNG_DECODE_TRNS turns a tRNS chunk into alpha, so palette and colour-key transparency reach
    // the RGBA output.
    if (spng_decode_image(context->get(), image.pixels.data(), size, SPNG_FMT_RGBA8,
                          SPNG_DECODE_TRNS) != 0)
        return std::unexpected(CodecError::Malformed);
    return apply_orientation(std::move(image), orientation);
}

}  // namespace platform::codec
