/*
 * Decodes the first image of a GIF through giflib, feeding it from an in-memory span through the
 * read_input callback. open_gif starts the library on a GifInput cursor and rejects a non-positive
 * logical screen, whose size read_gif_info reports. decode_gif allocates a zero-filled canvas of
 * that screen. draw_first_frame reads records up to the first image descriptor, paints that
 * frame's visible pixels at its offset, and stops. In both callers the GifInput is declared before
 * the handle, so it is destroyed after it.
 */
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/codec/decoders.hpp"

namespace platform::codec {
namespace {

// A read cursor over the caller's bytes; at never passes bytes.size().
struct GifInput {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Copies up to wanted bytes from the cursor and advances it. A negative request counts as 0, and
// near the end it returns fewer bytes than asked, 0 once everything is consumed.
int read_input(GifFileType* gif, GifByteType* out, int wanted) {
    auto* input = static_cast<GifInput*>(gif->UserData);
    const std::size_t take =
        std::min(static_cast<std::size_t>(std::max(wanted, 0)), input->bytes.size() - input->at);
    std::memcpy(out, input->bytes.data() + input->at, take);
    input->at += take;
    return static_cast<int>(take);
}

// Deleter that hands the file to DGifCloseFile; the error code it reports is discarded.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

std::expected<GifHandle, CodecError> open_gif(GifInput& input) {
    int error = 0;
    GifHandle gif(DGifOpen(&input, read_input, &error));
    if (!gif) return std::unexpected(CodecError::Malformed);
    // A screen size of 0 or less is refused, so the callers' casts to uint32 give the real size.
    if (gif->SWidth <= 0 || gif->SHeight <= 0) return std::unexpected(CodecError::Malformed);
    return gif;
}

// The rows of one frame in the order the file stores them.
std::vector<int> row_order(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    // Interlaced frames store rows in four passes: every 8th from 0, every 8th from 4, every 4th
    // from 2, every 2nd from 1. Height 10 gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    constexpr int START[] = {0, 4, 2, 1};
    constexpr int STEP[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = START[pass]; y < height; y += STEP[pass]) rows.push_back(y);
    return rows;
}

// The first frame drawn onto a transparent canvas of the logical screen.
bool draw_first_frame(GifFileType* gif, RgbaImage& canvas) {
    // The transparent index comes from the latest graphics control extension seen before the
    // image; without one, no index is transparent.
    int transparent = NO_TRANSPARENT_COLOR;
    while (true) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
        // Reaching the end with no image counts as failure, which decode_gif reports as Malformed.
        if (type == TERMINATE_RECORD_TYPE) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif, &code, &extension) != GIF_OK) return false;
            GraphicsControlBlock control{};
            if (code == GRAPHICS_EXT_FUNC_CODE && extension != nullptr &&
                DGifExtensionToGCB(extension[0], extension + 1, &control) == GIF_OK)
                transparent = control.TransparentColor;
            // The rest of each extension's sub-blocks are read out, so the next record type is
            // read from the right place.
            while (extension != nullptr)
                if (DGifGetExtensionNext(gif, &extension) != GIF_OK) return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) != GIF_OK) return false;
        const GifImageDesc& frame = gif->Image;
        // A local colour table takes precedence over the global one; with neither, the frame
        // cannot be coloured.
        const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (colors == nullptr || frame.Width <= 0 || frame.Height <= 0) return false;
        std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
        // Lines are read in file order and written to their real row y.
        for (int y : row_order(frame.Height, frame.Interlace)) {
            if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) return false;
            const long cy = long{frame.Top} + y;
            // A row pushed off the canvas by the frame's offset is still read, keeping the stream
            // in step, but then dropped.
            if (cy < 0 || cy >= long{canvas.height}) continue;
            for (int x = 0; x < frame.Width; ++x) {
                const long cx = long{frame.Left} + x;
                const int index = line[static_cast<std::size_t>(x)];
                // Off-canvas pixels, transparent indexes and indexes past the colour table leave
                // the canvas at zero, transparent black.
                if (cx < 0 || cx >= long{canvas.width} || index == transparent ||
                    index >= colors->ColorCount)
                    continue;
                const GifColorType& color = colors->Colors[index];
                std::uint8_t* out =
                    &canvas.pixels[(std::size_t(cy) * canvas.width + std::size_t(cx)) * 4];
                out[0] = color.Red;
                out[1] = color.Green;
                out[2] = color.Blue;
                out[3] = 255;
            }
        }
        // Only the first image is drawn; later frames are never read.
        return true;
    }
}

}  // namespace

std::expected<ImageInfo, CodecError> read_gif_info(std::span<const std::uint8_t> bytes) {
    GifInput input{bytes};
    auto gif = open_gif(input);
    if (!gif) return std::unexpected(gif.error());
    return ImageInfo{ImageFormat::Gif, static_cast<std::uint32_t>((*gif)->SWidth),
                     static_cast<std::uint32_t>((*gif)->SHeight), 1};
}

std::expected<RgbaImage, CodecError> decode_gif(std::span<const std::uint8_t> bytes,
                                                std::size_t allocation_limit) {
    GifInput input{bytes};
    auto gif = open_gif(input);
    if (!gif) return std::unexpected(gif.error());
    const auto width = static_cast<std::uint32_t>((*gif)->SWidth);
    const auto height = static_cast<std::uint32_t>((*gif)->SHeight);
    const std::uint64_t size = std::uint64_t{width} * height * 4;
    if (size > allocation_limit) return std::unexpected(CodecError::AllocationLimit);
    // Zero-filled, so every pixel the frame does not paint stays transparent black.
    RgbaImage canvas{width, height, std::vector<std::uint8_t>(size, 0)};
    if (!draw_first_frame(gif->get(), canvas)) return std::unexpected(CodecError::Malformed);
    return canvas;
}

}  // namespace platform::codec
