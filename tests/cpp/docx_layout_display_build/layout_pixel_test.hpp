#pragma once
// Laid-out pages rendered against reference pictures: DejaVu Sans registered
// as "Calibri" (the family the envelopes name), and no picture ever found.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include "docx_layout/display_list/display_list.hpp"
#include "docx_raster/paint/page_render.hpp"
#include "ooxml_text/fonts/face_key.hpp"
#include "support/test_fonts.hpp"

namespace display_build_testing {

class LayoutPixelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        face_ = *store_.register_face(testing_support::font_file(testing_support::DEJAVU_SANS));
        faces_[ooxml_text::make_face_key("Calibri", false, false)].push_back(face_);
    }

    // Page `page` of `list` painted with the registered face.
    auto render(const docx_layout::DisplayList& list, std::size_t page) const {
        docx_raster::GlyphOutlineCache outlines;
        docx_raster::DecodedImageCache images;
        const docx_raster::PaintResources resources{
            store_, faces_, [](std::string_view) -> std::optional<docx_raster::RegisteredImage> {
                return std::nullopt;
            }};
        return docx_raster::render_page(list, page, resources, outlines, images);
    }

    ooxml_text::FontStore store_;
    ooxml_text::FontId face_ = 0;
    docx_raster::FaceMap faces_;
};

}  // namespace display_build_testing
