/*
 * Builds a small GIF in memory with giflib. It checks that the codec reads the screen size,
 * decodes the first frame onto a fully transparent screen under an output limit, and refuses cut
 * files.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/codec/image_codec.hpp"

namespace platform::codec {
namespace {

using Bytes = std::vector<std::uint8_t>;

// giflib's output callback appends each chunk to the Bytes passed to EGifOpen as UserData and
// reports the whole length as written.
int append_output(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A 3x2 screen holding one 2x2 frame at (1, 0) whose colour 2 is transparent.
Bytes small_gif() {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, append_output, &error);
    GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    // GIF89a is needed for the graphics control extension that carries the transparent index.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 3, 2, 2, 0, map);
    GraphicsControlBlock control{};
    control.TransparentColor = 2;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
    // The frame's left edge is at x 1, so screen column 0 stays uncovered.
    EGifPutImageDesc(gif, 1, 0, 2, 2, false, nullptr);
    GifPixelType row0[] = {0, 2};
    GifPixelType row1[] = {1, 3};
    EGifPutLine(gif, row0, 2);
    EGifPutLine(gif, row1, 2);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

TEST(GifCodec, FirstFrameIsDrawnOnATransparentScreen) {
    const Bytes gif = small_gif();
    auto info = read_image_info(gif);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->format, ImageFormat::Gif);
    EXPECT_EQ(info->width, 3u);
    EXPECT_EQ(info->height, 2u);
    auto image = decode_image(gif, 24);
    ASSERT_TRUE(image.has_value());
    // Screen pixels outside the frame and the frame's index-2 pixel come out as 0, 0, 0, 0 rather
    // than the background colour. Row 0 reads transparent, red, transparent; row 1 reads
    // transparent, green, white.
    EXPECT_EQ(image->pixels, (Bytes{0, 0, 0, 0, 255, 0,   0, 255, 0,   0,   0,   0,  //
                                    0, 0, 0, 0, 0,   255, 0, 255, 255, 255, 255, 255}));
    // 3 × 2 × 4 = 24 output bytes, so a limit of 23 is refused.
    EXPECT_EQ(decode_image(gif, 23).error(), CodecError::AllocationLimit);
}

TEST(GifCodec, CutFilesAreRefused) {
    const Bytes gif = small_gif();
    // 6 bytes is the signature alone, 13 ends after the logical screen descriptor, and the last
    // cut drops three bytes including the trailer.
    for (std::size_t cut : {std::size_t{6}, std::size_t{13}, std::size_t{30}, gif.size() - 3}) {
        const Bytes truncated(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(decode_image(truncated, 1 << 20).has_value()) << cut;
    }
}

}  // namespace
}  // namespace platform::codec
