/*
 * Compares a rendered PNG with its stored reference picture and returns a gtest assertion result.
 * References are looked up by name under TDX_DATA_DIR/render, decoded together with the render,
 * and compared pixel by pixel. write_binary_file does all the writing, both for updated references
 * and for the pictures left after a failure.
 */
#pragma once
// A rendered page compared with its reference picture in tests/data/render:
// every channel within 2, at most 0.1% of pixels beyond. With
// TDX_UPDATE_RENDER_REFS=1 a reference that is missing or out of tolerance
// is written instead, to be looked at before it is committed; the others
// are left alone. A mismatch leaves the render and a difference picture
// under render-failures/ in the test's directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/image_codec.hpp"
#include "platform/codec/png_encoder.hpp"

namespace testing_support {

inline constexpr int RENDER_CHANNEL_TOLERANCE = 2;
inline constexpr double RENDER_PIXELS_BEYOND = 0.001;

// A file that cannot be opened reads as an empty vector, which then fails to decode in the
// comparison.
inline std::vector<std::uint8_t> read_binary_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void write_binary_file(const std::filesystem::path& path,
                              const std::vector<std::uint8_t>& bytes) {
    // Creating the parent folder first lets a new reference, or the first failure picture, land in
    // a folder that does not exist yet.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline ::testing::AssertionResult matches_render_reference(const std::vector<std::uint8_t>& png,
                                                           std::string_view name) {
    namespace fs = std::filesystem;
    const fs::path reference = fs::path(TDX_DATA_DIR) / "render" / (std::string(name) + ".png");
    const char* update_variable = std::getenv("TDX_UPDATE_RENDER_REFS");
    const bool update = update_variable && std::string(update_variable) == "1";
    // In update mode a missing reference is written from the render and passes without any
    // comparison.
    if (update && !fs::exists(reference)) {
        write_binary_file(reference, png);
        return ::testing::AssertionSuccess();
    }
    if (!fs::exists(reference))
        return ::testing::AssertionFailure()
               << reference << " is missing; write it with TDX_UPDATE_RENDER_REFS=1";
    auto expected = platform::codec::decode_image(read_binary_file(reference), 1 << 28);
    auto actual = platform::codec::decode_image(png, 1 << 28);
    if (!expected || !actual) return ::testing::AssertionFailure() << "a picture does not decode";
    // Pictures of different sizes cannot be compared pixel by pixel, so no difference picture is
    // made. Update mode replaces the reference instead.
    if (actual->width != expected->width || actual->height != expected->height) {
        if (update) {
            write_binary_file(reference, png);
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "size " << actual->width << "x" << actual->height << ", expected "
               << expected->width << "x" << expected->height;
    }
    // Pixels are four bytes each, and a pixel counts as beyond when any byte differs by more than
    // the tolerance. The difference picture keeps the first and last bytes at 255 and dims the
    // middle two by eight per step: a worst difference of 2 gives 239, and 32 or more gives 0, so
    // large differences show strongest.
    std::vector<std::uint8_t> difference(actual->pixels.size(), 255);
    std::size_t beyond = 0;
    for (std::size_t i = 0; i < actual->pixels.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c)
            worst = std::max(worst,
                             std::abs(int(actual->pixels[i + c]) - int(expected->pixels[i + c])));
        if (worst > RENDER_CHANNEL_TOLERANCE) ++beyond;
        difference[i] = 255;
        difference[i + 1] = difference[i + 2] =
            static_cast<std::uint8_t>(255 - std::min(255, worst * 8));
    }
    const std::size_t pixels = actual->pixels.size() / 4;
    // For a 1000 by 1000 render, up to 1000 pixels beyond tolerance still pass.
    if (beyond <= pixels * RENDER_PIXELS_BEYOND) return ::testing::AssertionSuccess();
    if (update) {
        write_binary_file(reference, png);
        return ::testing::AssertionSuccess();
    }
    // Failure pictures go under the current working directory, beside the test run, not into the
    // data tree.
    const fs::path out = fs::current_path() / "render-failures";
    write_binary_file(out / (std::string(name) + ".png"), png);
    write_binary_file(out / (std::string(name) + "-diff.png"),
                      *platform::codec::encode_png_rgba(actual->width, actual->height, difference));
    return ::testing::AssertionFailure()
           << beyond << " of " << pixels << " pixels differ; see " << out;
}

}  // namespace testing_support
