#pragma once
// A Document's render state in miniature: DejaVu Sans regular and bold
// registered from tests/data/fonts, registered images by key, and the two
// caches that live across renders; one page of primitives rendered from
// JSON text.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "docx_raster/images/image_key.hpp"
#include "docx_raster/paint/page_render.hpp"
#include "ooxml_text/fonts/face_key.hpp"
#include "platform/codec/image_codec.hpp"
#include "platform/codec/png_encoder.hpp"
#include "support/test_fonts.hpp"

namespace docx_raster {

// A page of the given size holding the primitives (JSON objects joined by
// commas) and any further page keys.
inline std::string page_list(std::string_view primitives, std::string_view page_keys = "",
                             int width = 160, int height = 60) {
    std::string page = R"({"pages":[{"pageIndex":0,"width":)" + std::to_string(width) +
                       R"(,"height":)" + std::to_string(height);
    if (!page_keys.empty()) page.append(",").append(page_keys);
    return page.append(R"(,"primitives":[)").append(primitives).append("]}]}");
}

// A picture of `width` × `height` whose pixel at (x, y) is colour(x, y), as
// PNG bytes.
template <class Colour>
std::vector<std::uint8_t> png_picture(std::uint32_t width, std::uint32_t height, Colour colour) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::array<std::uint8_t, 4> pixel = colour(x, y);
            rgba.insert(rgba.end(), pixel.begin(), pixel.end());
        }
    return *platform::codec::encode_png_rgba(width, height, rgba);
}

// Straight RGBA of a rendered page.
inline platform::codec::RgbaImage decoded(const RenderedPage& page) {
    return *platform::codec::decode_image(page.png, std::size_t{1} << 28);
}

class RasterPage : public ::testing::Test {
  protected:
    static constexpr std::uint64_t DIGEST_KEY = 0x5eed;

    void SetUp() override {
        const auto regular = testing_support::font_file(testing_support::DEJAVU_SANS);
        const auto bold = testing_support::font_file(testing_support::DEJAVU_SANS_BOLD);
        faces_[ooxml_text::make_face_key("DejaVu Sans", false, false)].push_back(
            *store_.register_face(regular));
        faces_[ooxml_text::make_face_key("DejaVu Sans", true, false)].push_back(
            *store_.register_face(bold));
    }

    void register_image(ImageScope scope, std::string_view part, std::string_view rel_id,
                        std::vector<std::uint8_t> bytes) {
        const std::uint64_t digest = registered_image_digest(bytes, DIGEST_KEY);
        images_[image_key(scope, part, rel_id)] = {std::move(bytes), digest};
    }

    std::expected<RenderedPage, RasterError> render(std::string_view list_json) {
        auto list = docx_layout::DisplayList::deserialize(list_json);
        if (!list) return std::unexpected(RasterError::refusal_text(list.error().message()));
        const PaintResources resources{
            store_, faces_,
            [this](std::string_view key) -> std::optional<RegisteredImage> {
                const auto found = images_.find(std::string(key));
                if (found == images_.end()) return std::nullopt;
                return RegisteredImage{found->second.first, found->second.second};
            },
            DIGEST_KEY};
        return render_page(*list, 0, resources, outlines_, decoded_images_);
    }

    // The page's error message, or "" when it renders.
    std::string refusal(std::string_view list_json) {
        auto rendered = render(list_json);
        return rendered ? std::string() : rendered.error().message();
    }

    ooxml_text::FontStore store_;
    FaceMap faces_;
    GlyphOutlineCache outlines_;
    DecodedImageCache decoded_images_;
    std::map<std::string, std::pair<std::vector<std::uint8_t>, std::uint64_t>> images_;
};

}  // namespace docx_raster
