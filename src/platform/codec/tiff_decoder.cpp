/*
 * Decodes TIFF images held in memory through libtiff's client I/O, whose callbacks read from a
 * TiffInput cursor and refuse writes and memory mapping. open_tiff sets a per-allocation cap and
 * silent handlers before opening, and tiff_info then reads the size and orientation.
 * read_tiff_info stops there. decode_tiff checks the output size against its limit, reads a packed
 * raster with TIFFRGBAImage, turns it into straight RGBA bytes and applies the orientation last.
 */
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/codec/decoders.hpp"

namespace platform::codec {
namespace {

// A read cursor over the input; `at` may lie past the end after a seek.
struct TiffInput {
    std::span<const std::uint8_t> bytes;
    std::uint64_t at = 0;
};

// Copies at most `wanted` bytes from the cursor and advances it, so a 10-byte input at 8 asked for
// 4 gives 2; zero means nothing is left.
tmsize_t read_input(thandle_t handle, void* out, tmsize_t wanted) {
    auto* input = static_cast<TiffInput*>(handle);
    if (wanted <= 0 || input->at >= input->bytes.size()) return 0;
    const std::uint64_t take = std::min<std::uint64_t>(static_cast<std::uint64_t>(wanted),
                                                       input->bytes.size() - input->at);
    std::memcpy(out, input->bytes.data() + input->at, take);
    input->at += take;
    return static_cast<tmsize_t>(take);
}

// The file is opened for reading, so any write reports zero bytes written.
tmsize_t refuse_write(thandle_t, void*, tmsize_t) {
    return 0;
}

// SEEK_SET keeps base 0, so the offset is taken from the start.
toff_t seek_input(thandle_t handle, toff_t offset, int whence) {
    auto* input = static_cast<TiffInput*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = input->at;
    if (whence == SEEK_END) base = input->bytes.size();
    // Seeking past the end is allowed; reads there simply return nothing.
    input->at = base + offset;
    return input->at;
}

int close_input(thandle_t) {
    return 0;
}

toff_t input_size(thandle_t handle) {
    return static_cast<TiffInput*>(handle)->bytes.size();
}

// Returning 0 reports that no mapping exists, so libtiff reads through read_input.
int no_map(thandle_t, void**, toff_t*) {
    return 0;
}

void no_unmap(thandle_t, void*, toff_t) {}

// Hostile files make libtiff talk; the caller only needs the verdict.
int stay_quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

struct OptionsFree {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// libtiff keeps the address of `input`, so it must outlive the returned handle; a null handle
// means the open failed.
TiffHandle open_tiff(TiffInput& input, std::size_t allocation_limit) {
    std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(allocation_limit));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), stay_quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), stay_quiet, nullptr);
    // "m" in the mode turns off memory mapping.
    return TiffHandle(TIFFClientOpenExt("image", "rm", &input, read_input, refuse_write, seek_input,
                                        close_input, input_size, no_map, no_unmap, options.get()));
}

// Width and height must be present and nonzero, or the file counts as malformed.
std::expected<ImageInfo, CodecError> tiff_info(TIFF* tiff) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1 || width == 0 || height == 0)
        return std::unexpected(CodecError::Malformed);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    // An orientation outside 1 to 8 (for example 9) falls back to 1, top-left.
    if (orientation < 1 || orientation > 8) orientation = 1;
    return ImageInfo{ImageFormat::Tiff, width, height, static_cast<Orientation>(orientation)};
}

}  // namespace

std::expected<ImageInfo, CodecError> read_tiff_info(std::span<const std::uint8_t> bytes) {
    TiffInput input{bytes};
    auto tiff = open_tiff(input, DEFAULT_INFO_LIMIT);
    if (!tiff) return std::unexpected(CodecError::Malformed);
    return tiff_info(tiff.get());
}

std::expected<RgbaImage, CodecError> decode_tiff(std::span<const std::uint8_t> bytes,
                                                 std::size_t allocation_limit) {
    TiffInput input{bytes};
    auto tiff = open_tiff(input, allocation_limit);
    if (!tiff) return std::unexpected(CodecError::Malformed);
    auto info = tiff_info(tiff.get());
    if (!info) return std::unexpected(info.error());
    // Checked before any pixel buffer is made, so an oversized image fails without allocating.
    const std::uint64_t size = decoded_output_size(*info);
    if (size > allocation_limit) return std::unexpected(CodecError::AllocationLimit);

    // The size of this message buffer is what libtiff's RGBA image calls expect.
    char message[1024] = {};
    TIFFRGBAImage reader{};
    if (TIFFRGBAImageOK(tiff.get(), message) != 1 ||
        TIFFRGBAImageBegin(&reader, tiff.get(), 0, message) != 1)
        return std::unexpected(CodecError::Unsupported);
    // Rows as stored; the orientation is applied below like every format's.
    reader.req_orientation = reader.orientation;
    std::vector<std::uint32_t> raster(std::size_t{info->width} * info->height);
    const int ok = TIFFRGBAImageGet(&reader, raster.data(), info->width, info->height);
    // The reader is ended before `ok` is checked, so it is freed on both paths.
    TIFFRGBAImageEnd(&reader);
    if (ok != 1) return std::unexpected(CodecError::Malformed);

    RgbaImage image{info->width, info->height, std::vector<std::uint8_t>(size)};
    // Each packed pixel is split into four bytes. With a = 128 and a channel of 64 the result is
    // (64 * 255 + 64) / 128 = 128. Alpha 0 gives black and 255 keeps the channel, and the min caps
    // a channel that exceeds its alpha.
    for (std::size_t i = 0; i < raster.size(); ++i) {
        const std::uint32_t p = raster[i];
        std::uint8_t* out = &image.pixels[i * 4];
        const std::uint32_t a = TIFFGetA(p);
        out[3] = static_cast<std::uint8_t>(a);
        const std::uint32_t channels[3] = {TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)};
        // libtiff hands back associated alpha; undo it so every format
        // leaves here straight.
        for (int k = 0; k < 3; ++k)
            out[k] = a == 255 || a == 0 ? static_cast<std::uint8_t>(a == 0 ? 0 : channels[k])
                                        : static_cast<std::uint8_t>(std::min<std::uint32_t>(
                                              255, (channels[k] * 255 + a / 2) / a));
    }
    return apply_orientation(std::move(image), info->orientation);
}

}  // namespace platform::codec
