// One page of a display list rendered cold (fresh font store and caches)
// and warm, best of several rounds in thread CPU time, with the PNG encode
// timed apart on the same pixels: prints one JSON line with the split.
// Pages that name "rIdPhoto" get a 1600 × 1200 JPEG made here, registered
// for the body.
//
//     bench_raster list.json regular.ttf bold.ttf
//     bench_raster --write-jpeg photo.jpg

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The library's header leans on the standard headers above.
#include <jpeglib.h>

#include "common/timing.hpp"
#include "docx_raster/images/image_key.hpp"
#include "docx_raster/paint/page_render.hpp"
#include "ooxml_text/fonts/face_key.hpp"
#include "platform/codec/image_codec.hpp"
#include "platform/codec/png_encoder.hpp"

namespace {

// Both the photo's digest and the paint resources use this key, so the digest the image callback
// hands back matches what the renderer was given.
constexpr std::uint64_t DIGEST_KEY = 0x9e3779b97f4a7c15ull;
// The cold render, warm render and PNG encode each keep their minimum over this many rounds.
constexpr int ROUNDS = 7;

// A path that cannot be opened reads as an empty string; main rejects empty font files.
std::string read(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A photograph-like picture: smooth colour fields with fine texture, so the
// JPEG is as costly to decode as a real one of its size.
std::vector<std::uint8_t> photo_jpeg(int width, int height) {
    // Three bytes per pixel, rows in order; size_t keeps 1600 × 1200 × 3 = 5,760,000 from being
    // worked out in int.
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // u and v run from 0 to just under 1 across the picture. At x = y = 0 the texture is
            // 0, so the pixel is red 90, green 60, blue 200 − 120 × 0.707 ≈ 115.
            const double u = double(x) / width, v = double(y) / height;
            const double texture = 18 * std::sin(x * 0.37) * std::cos(y * 0.29);
            unsigned char* px = &rgb[(std::size_t(y) * width + x) * 3];
            // Each channel is clamped to 0..255 before narrowing, since the texture can push a
            // field past either end.
            px[0] = static_cast<unsigned char>(std::clamp(90 + 120 * u + texture, 0.0, 255.0));
            px[1] = static_cast<unsigned char>(
                std::clamp(60 + 140 * v * (1 - u) + texture, 0.0, 255.0));
            px[2] = static_cast<unsigned char>(
                std::clamp(200 - 120 * std::hypot(u - 0.5, v - 0.5) + texture, 0.0, 255.0));
        }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer, libjpeg allocates and grows the output itself; buffer and size hold the
    // finished JPEG only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row per call; libjpeg advances next_scanline after each written row.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[std::size_t(info.next_scanline) * width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied out before destroy and free, which release the buffer.
    std::vector<std::uint8_t> jpeg(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return jpeg;
}

}  // namespace

int main(int argc, char** argv) {
    // This mode only writes the same generated photo to disk and exits without benchmarking.
    if (argc == 3 && std::string(argv[1]) == "--write-jpeg") {
        const auto jpeg = photo_jpeg(1600, 1200);
        std::ofstream(argv[2], std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
        return 0;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_raster list.json regular.ttf bold.ttf\n");
        return 2;
    }
    const std::string list_text = read(argv[1]);
    auto list = docx_layout::DisplayList::deserialize(list_text);
    const std::string regular = read(argv[2]);
    const std::string bold = read(argv[3]);
    if (!list) {
        std::fprintf(stderr, "%s: %s\n", argv[1], list.error().message().c_str());
        return 1;
    }
    // An empty font file ends the run with status 1 and no message.
    if (regular.empty() || bold.empty()) return 1;
    const auto photo = photo_jpeg(1600, 1200);
    const std::string photo_key =
        docx_raster::image_key(docx_raster::ImageScope::Body, "", "rIdPhoto");
    const std::uint64_t photo_digest = docx_raster::registered_image_digest(photo, DIGEST_KEY);
    // Only the body-scope key for "rIdPhoto" finds an image; every other key gets nothing.
    const docx_raster::RegisteredImages images =
        [&](std::string_view key) -> std::optional<docx_raster::RegisteredImage> {
        if (key != photo_key) return std::nullopt;
        return docx_raster::RegisteredImage{photo, photo_digest};
    };
    const auto face = [](const std::string& bytes) {
        return std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size());
    };

    double cold = 1e300, warm = 1e300;
    std::vector<std::uint8_t> png;
    std::uint64_t skipped = 0;
    // A fresh font store, face map and caches each round make the first render cold; the second
    // render reuses the outline and decoded-image caches, so it is warm.
    for (int round = 0; round < ROUNDS; ++round) {
        ooxml_text::FontStore store;
        docx_raster::FaceMap faces;
        // The same family gets a regular and a bold face, told apart by the key's bold flag.
        faces[ooxml_text::make_face_key("DejaVu Sans", false, false)].push_back(
            *store.register_face(face(regular)));
        faces[ooxml_text::make_face_key("DejaVu Sans", true, false)].push_back(
            *store.register_face(face(bold)));
        docx_raster::GlyphOutlineCache outlines;
        docx_raster::DecodedImageCache decoded;
        const docx_raster::PaintResources resources{store, faces, images, DIGEST_KEY};
        double start = bench::thread_seconds();
        auto first = docx_raster::render_page(*list, 0, resources, outlines, decoded);
        cold = std::min(cold, bench::thread_seconds() - start);
        start = bench::thread_seconds();
        auto again = docx_raster::render_page(*list, 0, resources, outlines, decoded);
        warm = std::min(warm, bench::thread_seconds() - start);
        // Both renders are timed before the check; the message comes from the first render if it
        // failed, otherwise from the second.
        if (!first || !again) {
            std::fprintf(stderr, "%s\n", (first ? again : first).error().message().c_str());
            return 1;
        }
        // The last round's warm PNG is kept both for the byte count and as the source of pixels
        // for the encode timing.
        png = std::move(again->png);
        skipped = again->skipped_images;
    }
    // The PNG is decoded back to RGBA so each encode round works on exactly the rendered pixels.
    auto pixels = platform::codec::decode_image(png, std::size_t{1} << 30);
    if (!pixels) return 1;
    double encode = 1e300;
    for (int round = 0; round < ROUNDS; ++round) {
        const double start = bench::thread_seconds();
        auto encoded =
            platform::codec::encode_png_rgba(pixels->width, pixels->height, pixels->pixels);
        encode = std::min(encode, bench::thread_seconds() - start);
    }
    std::printf(
        "{\"width\": %u, \"height\": %u, \"cold_s\": %.5f, \"warm_s\": %.5f, \"encode_s\": %.5f, "
        "\"png_bytes\": %zu, \"skipped_images\": %llu}\n",
        pixels->width, pixels->height, cold, warm, encode, png.size(),
        static_cast<unsigned long long>(skipped));
    return 0;
}
