// One page of a display list rendered cold (fresh font store and caches)
// and warm, best of several rounds, with the PNG encode timed apart on the
// same pixels: prints one line with the paint and encode split.
//
//     bench_raster list.json font.ttf

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docx_raster/paint/page_render.hpp"
#include "ooxml_text/fonts/face_key.hpp"
#include "platform/codec/image_codec.hpp"
#include "platform/codec/png_encoder.hpp"

namespace {

using Clock = std::chrono::steady_clock;

std::string read(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_raster list.json font.ttf\n");
        return 2;
    }
    auto list = docx_layout::DisplayList::deserialize(read(argv[1]));
    const std::string font_text = read(argv[2]);
    if (!list || font_text.empty()) return 1;
    const auto* font_bytes = reinterpret_cast<const std::byte*>(font_text.data());
    constexpr int ROUNDS = 5;
    double cold = 1e9, warm = 1e9, encode = 1e9;
    std::vector<std::uint8_t> png;
    for (int round = 0; round < ROUNDS; ++round) {
        ooxml_text::FontStore store;
        docx_raster::FaceMap faces;
        faces[ooxml_text::make_face_key("DejaVu Sans", false, false)].push_back(
            *store.register_face({font_bytes, font_text.size()}));
        docx_raster::GlyphOutlineCache outlines;
        docx_raster::DecodedImageCache images;
        const docx_raster::PaintResources resources{store, faces, {}};
        auto start = Clock::now();
        auto first = docx_raster::render_page(*list, 0, resources, outlines, images);
        cold = std::min(cold, seconds_since(start));
        start = Clock::now();
        auto again = docx_raster::render_page(*list, 0, resources, outlines, images);
        warm = std::min(warm, seconds_since(start));
        if (!first || !again) return 1;
        png = std::move(again->png);
    }
    auto pixels = platform::codec::decode_image(png, std::size_t{1} << 30);
    if (!pixels) return 1;
    for (int round = 0; round < ROUNDS; ++round) {
        const auto start = Clock::now();
        auto encoded = platform::codec::encode_png_rgba(pixels->width, pixels->height, pixels->pixels);
        encode = std::min(encode, seconds_since(start));
    }
    std::printf("paint cold %.4f s, paint warm %.4f s, encode %.4f s, PNG %zu bytes\n",
                cold - encode, warm - encode, encode, png.size());
    return 0;
}
