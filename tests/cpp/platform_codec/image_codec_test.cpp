/*
 * Exercises the still-image codec: format sniffing from leading bytes, header reading through
 * read_image_info, decoding to straight RGBA under a byte limit, and EXIF orientation. Inputs are
 * built in memory with libspng, libjpeg and libwebp, or by hand for BMP and EXIF, so each expected
 * pixel follows from bytes written here. The limit is checked against width × height × 4 output
 * bytes, and in each format tested one byte under it fails with AllocationLimit. Hostile or cut
 * inputs must fail, or at least not crash. An EXIF orientation turns the decoded picture before it
 * is returned.
 */
#include "platform/codec/image_codec.hpp"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <spng.h>
#include <webp/encode.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::codec {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Little-endian, as BMP headers, TIFF II blocks and RIFF chunk sizes need.
void put_u16le(Bytes& b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

void put_u32le(Bytes& b, std::uint32_t v) {
    put_u16le(b, v & 0xFFFF);
    put_u16le(b, v >> 16);
}

// Encodes 8-bit RGBA into a PNG buffer. The buffer from spng_get_png_buffer belongs to the caller,
// so it is released with std::free.
Bytes encode_png(std::uint32_t width, std::uint32_t height, const Bytes& rgba) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(context, &ihdr);
    EXPECT_EQ(
        spng_encode_image(context, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE),
        0);
    std::size_t size = 0;
    int error = 0;
    auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(context, &size, &error));
    Bytes png(buffer, buffer + size);
    std::free(buffer);
    spng_ctx_free(context);
    return png;
}

// A BMP file: the 14-byte file header, a 40-byte info header, `extra`
// (masks or palette) and the pixel rows as given.
Bytes bmp(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
          const Bytes& extra, const Bytes& rows, std::uint32_t palette_count = 0) {
    // The file header holds the size of the whole file, four reserved bytes, and then the offset
    // of the pixel rows just after both headers and `extra`.
    Bytes b = bytes_of("BM");
    put_u32le(b, static_cast<std::uint32_t>(14 + 40 + extra.size() + rows.size()));
    put_u32le(b, 0);
    put_u32le(b, static_cast<std::uint32_t>(14 + 40 + extra.size()));
    // The info header holds its own size of 40, width, height (negative for top-down rows), one
    // plane, bits per pixel, compression and image size. Then come 2835 pixels per metre both
    // ways, the colours used and the colours important.
    put_u32le(b, 40);
    put_u32le(b, static_cast<std::uint32_t>(width));
    put_u32le(b, static_cast<std::uint32_t>(height));
    put_u16le(b, 1);
    put_u16le(b, bits);
    put_u32le(b, compression);
    put_u32le(b, static_cast<std::uint32_t>(rows.size()));
    put_u32le(b, 2835);
    put_u32le(b, 2835);
    put_u32le(b, palette_count);
    put_u32le(b, 0);
    b.insert(b.end(), extra.begin(), extra.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

TEST(ImageCodec, FormatsAreSniffedFromTheLeadingBytes) {
    struct Case {
        std::string bytes;
        std::optional<ImageFormat> format;
    };
    // Each format needs its full signature. A PNG signature cut to 4 bytes, FF D8 without the
    // third byte, GIF88a, a RIFF whose form type is WAVE, and empty input are all refused.
    const Case cases[] = {
        {std::string("\x89PNG\r\n\x1a\n", 8), ImageFormat::Png},
        {"\xff\xd8\xff\xe0", ImageFormat::Jpeg},
        {"GIF87a", ImageFormat::Gif},
        {"GIF89a", ImageFormat::Gif},
        {"BM", ImageFormat::Bmp},
        {std::string("II*\0", 4), ImageFormat::Tiff},
        {std::string("MM\0*", 4), ImageFormat::Tiff},
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), ImageFormat::WebP},
        {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), std::nullopt},
        {"\x89PNG", std::nullopt},
        {"GIF88a", std::nullopt},
        {"\xff\xd8", std::nullopt},
        {"", std::nullopt},
        {"<svg/>", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sniff_image_format(bytes_of(c.bytes)), c.format) << c.bytes;
    // Bytes that sniff as no format are refused as UnknownFormat.
    EXPECT_EQ(decode_image(bytes_of("<svg/>"), 1 << 20).error(), CodecError::UnknownFormat);
}

TEST(ImageCodec, PngDecodesToStraightRgbaUnderTheLimit) {
    // The pixels with alpha 128 and 0 keep their colour bytes, so the expected output is straight,
    // not premultiplied. Premultiplied, 0, 0, 255, 0 would become all zeros.
    const Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0,  255, 0,
                        1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11,  12};
    const Bytes png = encode_png(3, 2, rgba);
    auto info = read_image_info(png);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->format, ImageFormat::Png);
    EXPECT_EQ(info->width, 3u);
    EXPECT_EQ(info->height, 2u);
    // 1 means no turn, since nothing in this PNG says otherwise.
    EXPECT_EQ(info->orientation, 1);
    // 3 × 2 pixels × 4 bytes = 24.
    EXPECT_EQ(decoded_output_size(*info), 24u);

    auto image = decode_image(png, 24);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 3u);
    EXPECT_EQ(image->height, 2u);
    EXPECT_EQ(image->pixels, rgba);

    EXPECT_EQ(decode_image(png, 23).error(), CodecError::AllocationLimit);
    // 8 bytes is the signature alone, 20 stops inside IHDR, and 40 stops just past it.
    for (std::size_t cut : {std::size_t{8}, std::size_t{20}, std::size_t{40}}) {
        const Bytes truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(decode_image(truncated, 1 << 20).has_value()) << cut;
    }
}

TEST(ImageCodec, PngHeaderClaimingHugeSizeIsRefusedBeforeAllocating) {
    Bytes png = encode_png(1, 1, {0, 0, 0, 255});
    // IHDR width and height sit at bytes 16..23; the CRC no longer matches,
    // so either the check or the limit refuses it, never an allocation.
    png[16] = 0x00, png[17] = 0x01, png[18] = 0x00, png[19] = 0x00;
    png[20] = 0x00, png[21] = 0x01, png[22] = 0x00, png[23] = 0x00;
    EXPECT_FALSE(decode_image(png, 1 << 20).has_value());
}

TEST(ImageCodec, BmpVariantsDecode) {
    // 24-bit, bottom-up, 2x2: rows padded to 8 bytes.
    const Bytes rows24 = {0,   0, 255, 0,   255, 0,   0, 0,   // bottom: red, green
                          255, 0, 0,   255, 255, 255, 0, 0};  // top: blue, white
    // Rows are stored bottom row first in BGR order, while the output is top-down RGBA, so blue
    // and white come before red and green.
    auto image24 = decode_image(bmp(2, 2, 24, 0, {}, rows24), 1 << 20);
    ASSERT_TRUE(image24.has_value());
    EXPECT_EQ(image24->pixels,
              (Bytes{0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255}));

    // 8-bit palette, top-down; index 7 lies past the two palette entries.
    const Bytes palette = {10, 20, 30, 0, 40, 50, 60, 0};
    // Height -1 is one top-down row, and 3 index bytes plus a pad byte fill the 4-byte row.
    // Palette entries are BGR plus a spare byte, so entry 1 reads 60, 50, 40, and index 7 comes
    // out opaque black.
    auto image8 = decode_image(bmp(3, -1, 8, 0, palette, {1, 0, 7, 0}, 2), 1 << 20);
    ASSERT_TRUE(image8.has_value());
    EXPECT_EQ(image8->pixels, (Bytes{60, 50, 40, 255, 30, 20, 10, 255, 0, 0, 0, 255}));

    // 1-bit: bits from the high end of each byte.
    auto image1 = decode_image(
        bmp(3, 1, 1, 0, {0, 0, 0, 0, 255, 255, 255, 0}, {0b10100000, 0, 0, 0}, 2), 1 << 20);
    ASSERT_TRUE(image1.has_value());
    EXPECT_EQ(image1->pixels, (Bytes{255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}));

    // 16-bit 5-6-5 through bit fields.
    Bytes masks;
    put_u32le(masks, 0xF800);
    put_u32le(masks, 0x07E0);
    put_u32le(masks, 0x001F);
    // Compression 3 reads the three masks. The pixel 0x07E0 fills only the green mask, which gives
    // 0, 255, 0.
    auto image16 = decode_image(bmp(1, 1, 16, 3, masks, {0xE0, 0x07, 0, 0}), 1 << 20);
    ASSERT_TRUE(image16.has_value());
    EXPECT_EQ(image16->pixels, (Bytes{0, 255, 0, 255}));
}

TEST(ImageCodec, HostileBmpHeadersAreRefusedWithoutOverreading) {
    const Bytes row = {0, 0, 0, 0};
    struct Case {
        const char* name;
        Bytes file;
        CodecError error;
    };
    Bytes offset_past_end = bmp(1, 1, 24, 0, {}, row);
    // Byte 10 is the low byte of the pixel offset, so the offset becomes 255, past the end of the
    // 58-byte file.
    offset_past_end[10] = 0xFF;
    // Each header claims more than the file holds or a value outside the supported set, and both
    // decode_image and read_image_info must refuse it. INT32_MIN has no positive int32
    // counterpart. The palette case is an 8-bit image with no palette bytes before its row.
    const Case cases[] = {
        {"claims far more rows than it holds", bmp(1, 100000, 24, 0, {}, row),
         CodecError::Malformed},
        {"claims a huge width", bmp(0x7FFFFFFF, 1, 24, 0, {}, row), CodecError::Malformed},
        {"zero width", bmp(0, 1, 24, 0, {}, row), CodecError::Malformed},
        {"negative width", bmp(-1, 1, 24, 0, {}, row), CodecError::Malformed},
        {"most negative height", bmp(1, INT32_MIN, 24, 0, {}, row), CodecError::Malformed},
        {"pixel offset past the end", offset_past_end, CodecError::Malformed},
        {"palette past the end", bmp(4, 1, 8, 0, {}, row), CodecError::Malformed},
        {"run-length compression", bmp(1, 1, 8, 1, Bytes(1024, 0), row), CodecError::Unsupported},
        {"odd bit count", bmp(1, 1, 7, 0, {}, row), CodecError::Unsupported},
        {"header cut short", bytes_of("BM\x10\0\0\0"), CodecError::Malformed},
    };
    for (const auto& c : cases) {
        auto image = decode_image(c.file, 1 << 20);
        ASSERT_FALSE(image.has_value()) << c.name;
        EXPECT_EQ(image.error(), c.error) << c.name;
        EXPECT_FALSE(read_image_info(c.file).has_value()) << c.name;
    }
    // 2 × 2 × 4 = 16 output bytes against a limit of 15. Each 6-byte row is padded to 8, hence 16
    // input bytes.
    EXPECT_EQ(decode_image(bmp(2, 2, 24, 0, {}, Bytes(16, 0)), 15).error(),
              CodecError::AllocationLimit);
}

TEST(ImageCodec, OrientationTurnsAndFlipsThePicture) {
    // A 3x2 picture whose pixels carry their index in the red byte.
    RgbaImage source{3, 2, {}};
    source.pixels.resize(24);
    for (std::uint8_t i = 0; i < 6; ++i) {
        source.pixels[i * 4] = i;
        source.pixels[i * 4 + 3] = 255;
    }
    struct Case {
        Orientation orientation;
        std::uint32_t width;
        Bytes order;
    };
    // Each order lists source indices row by row after the turn. In case 6 the top row reads 3, 0,
    // because a clockwise quarter turn brings the bottom-left pixel to the top-left. Cases 5 to 8
    // swap width and height, and 9 lies outside EXIF's 1 to 8 and leaves the picture as it is.
    const Case cases[] = {
        {1, 3, {0, 1, 2, 3, 4, 5}}, {2, 3, {2, 1, 0, 5, 4, 3}}, {3, 3, {5, 4, 3, 2, 1, 0}},
        {4, 3, {3, 4, 5, 0, 1, 2}}, {5, 2, {0, 3, 1, 4, 2, 5}}, {6, 2, {3, 0, 4, 1, 5, 2}},
        {7, 2, {5, 2, 4, 1, 3, 0}}, {8, 2, {2, 5, 1, 4, 0, 3}}, {9, 3, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        const RgbaImage turned = apply_orientation(source, c.orientation);
        EXPECT_EQ(turned.width, c.width) << int(c.orientation);
        EXPECT_EQ(turned.height, 6 / c.width) << int(c.orientation);
        Bytes order;
        for (std::size_t i = 0; i < turned.pixels.size(); i += 4) order.push_back(turned.pixels[i]);
        EXPECT_EQ(order, c.order) << int(c.orientation);
    }
}

// An EXIF block holding only the orientation tag, in either byte order.
Bytes exif_block(std::uint16_t orientation, bool little) {
    // A TIFF header with IFD offset 8 comes first. Then one 12-byte entry for tag 0x0112 of type 3
    // (SHORT) with count 1, its value in the first two bytes of the value field. A zero next-IFD
    // offset ends it, 26 bytes in all.
    const Bytes big = {'M',
                       'M',
                       0,
                       42,
                       0,
                       0,
                       0,
                       8,
                       0,
                       1,
                       0x01,
                       0x12,
                       0,
                       3,
                       0,
                       0,
                       0,
                       1,
                       std::uint8_t(orientation >> 8),
                       std::uint8_t(orientation),
                       0,
                       0,
                       0,
                       0,
                       0,
                       0};
    if (!little) return big;
    // The same 26 bytes with every multi-byte field reversed.
    return {'I',
            'I',
            42,
            0,
            8,
            0,
            0,
            0,
            1,
            0,
            0x12,
            0x01,
            3,
            0,
            1,
            0,
            0,
            0,
            std::uint8_t(orientation),
            std::uint8_t(orientation >> 8),
            0,
            0,
            0,
            0,
            0,
            0};
}

TEST(ImageCodec, ExifOrientationIsReadDefensively) {
    EXPECT_EQ(exif_orientation(exif_block(6, false)), 6);
    EXPECT_EQ(exif_orientation(exif_block(8, true)), 8);
    // 0 and 9 lie outside 1 to 8 and read as 1.
    EXPECT_EQ(exif_orientation(exif_block(0, false)), 1);
    EXPECT_EQ(exif_orientation(exif_block(9, true)), 1);
    Bytes far_ifd = exif_block(6, false);
    // Byte 4 turns the IFD offset into 0x7F000008, far past the 26 bytes.
    far_ifd[4] = 0x7F;
    EXPECT_EQ(exif_orientation(far_ifd), 1);
    Bytes many_entries = exif_block(6, false);
    // The entry count becomes 0xFF01, so the listed entries would run past the end.
    many_entries[8] = 0xFF;
    many_entries[10] = 0;  // the first entry is no longer the orientation tag
    EXPECT_EQ(exif_orientation(many_entries), 1);
    const Bytes whole = exif_block(6, false);
    // The value sits in bytes 18 and 19, so every prefix shorter than 20 bytes lacks it and must
    // read as 1.
    for (std::size_t cut = 0; cut < 20; ++cut)
        EXPECT_EQ(exif_orientation(std::span(whole).first(cut)), 1) << cut;
}

// A 16x8 JPEG, left half red and right half blue, with an EXIF APP1 block.
Bytes encode_jpeg(std::uint16_t orientation) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg writes the compressed output into a buffer it allocates, which is freed with
    // std::free after the compressor is destroyed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 16;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes exif = bytes_of(std::string("Exif\0\0", 6));
    const Bytes block = exif_block(orientation, false);
    exif.insert(exif.end(), block.begin(), block.end());
    // Writes an APP1 marker holding the Exif\0\0 prefix and then the TIFF block. It goes after
    // jpeg_start_compress and before the first scanline, where libjpeg accepts markers.
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    Bytes row;
    for (int x = 0; x < 16; ++x)
        row.insert(row.end(), {std::uint8_t(x < 8 ? 255 : 0), 0, std::uint8_t(x < 8 ? 0 : 255)});
    for (int y = 0; y < 8; ++y) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    Bytes jpeg(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return jpeg;
}

TEST(ImageCodec, JpegDeclaringARotationIsDecodedTurned) {
    const Bytes jpeg = encode_jpeg(6);
    auto info = read_image_info(jpeg);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->format, ImageFormat::Jpeg);
    EXPECT_EQ(info->width, 16u);
    EXPECT_EQ(info->height, 8u);
    EXPECT_EQ(info->orientation, 6);

    // Orientation 6 turns the 16 × 8 picture a quarter clockwise into 8 × 16, so the left red half
    // becomes the top half.
    auto image = decode_image(jpeg, 1 << 20);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 8u);
    ASSERT_EQ(image->height, 16u);
    // Indexes row-major over the turned 8-pixel width, four bytes per pixel.
    const auto at = [&](int x, int y) { return &image->pixels[(std::size_t(y) * 8 + x) * 4]; };
    // The thresholds leave room for JPEG's lossy colours at quality 95.
    EXPECT_GT(at(4, 3)[0], 200);  // the left (red) half now on top
    EXPECT_LT(at(4, 3)[2], 60);
    EXPECT_GT(at(4, 12)[2], 200);
    EXPECT_LT(at(4, 12)[0], 60);
    EXPECT_EQ(at(4, 12)[3], 255);

    // 8 × 16 × 4 = 512 bytes, one more than the limit.
    EXPECT_EQ(decode_image(jpeg, 511).error(), CodecError::AllocationLimit);
    for (std::size_t cut : {std::size_t{3}, std::size_t{40}, jpeg.size() / 2}) {
        const Bytes truncated(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
        (void)decode_image(truncated, 1 << 20);  // any result, but no crash or overread
    }
}

TEST(ImageCodec, WebpLosslessRoundTrips) {
    const Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};
    std::uint8_t* output = nullptr;
    // Stride 8 is two pixels of 4 bytes per row.
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 2, 2, 8, &output);
    ASSERT_GT(size, 0u);
    const Bytes webp(output, output + size);
    WebPFree(output);
    auto info = read_image_info(webp);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->format, ImageFormat::WebP);
    EXPECT_EQ(info->width, 2u);
    auto image = decode_image(webp, 16);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixels, rgba);
    // 2 × 2 × 4 = 16 bytes fits, and 15 is refused.
    EXPECT_EQ(decode_image(webp, 15).error(), CodecError::AllocationLimit);
}

TEST(ImageCodec, WebpExifChunkTurnsThePicture) {
    const Bytes rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // 2x1: red, blue
    std::uint8_t* output = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 2, 1, 8, &output);
    ASSERT_GT(size, 0u);
    Bytes webp(output, output + size);
    WebPFree(output);
    const Bytes exif = exif_block(8, true);
    // Appends an EXIF chunk: the FourCC, a little-endian length and the 26-byte block. The even
    // length needs no pad byte.
    webp.insert(webp.end(), {'E', 'X', 'I', 'F'});
    put_u32le(webp, static_cast<std::uint32_t>(exif.size()));
    webp.insert(webp.end(), exif.begin(), exif.end());
    // The RIFF size counts everything after its 8-byte header, so it is rewritten once the chunk
    // is in.
    const std::uint32_t riff_size = static_cast<std::uint32_t>(webp.size() - 8);
    for (int k = 0; k < 4; ++k) webp[4 + k] = std::uint8_t(riff_size >> (8 * k));

    auto info = read_image_info(webp);
    ASSERT_TRUE(info.has_value());
    // Orientation 8 is a quarter turn counter-clockwise, so the 2 × 1 red, blue row becomes a 1 ×
    // 2 column with blue on top.
    EXPECT_EQ(info->orientation, 8);
    auto image = decode_image(webp, 1 << 20);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 1u);
    EXPECT_EQ(image->pixels, (Bytes{0, 0, 255, 255, 255, 0, 0, 255}));  // blue above red

    Bytes overlong = webp;
    // size is the file length before the chunk, so size + 4 is the low byte of the chunk length,
    // now 255 against the 26 bytes present.
    overlong[size + 4] = 0xFF;  // the EXIF chunk claims to run far past the end
    auto plain = read_image_info(overlong);
    // An overlong EXIF chunk does not fail the header read. The orientation stays at 1.
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->orientation, 1);
}

}  // namespace
}  // namespace platform::codec
