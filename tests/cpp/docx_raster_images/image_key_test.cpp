// Registered images are filed and found under one key per scope.

#include <gtest/gtest.h>

#include "docx_raster/images/image_key.hpp"

namespace {

using docx_raster::image_key;
using docx_raster::ImageScope;

TEST(ImageKey, OneKeyPerScope) {
    EXPECT_EQ(image_key(ImageScope::Body, "ignored", "rId5"), "\x1frId5");
    EXPECT_EQ(image_key(ImageScope::HeaderFooter, "rId9", "rId5"), "hf:rId9\x1frId5");
    EXPECT_EQ(image_key(ImageScope::Footnotes, "", "rId5"), "footnotes\x1frId5");
    EXPECT_EQ(image_key(ImageScope::Endnotes, "", "rId5"), "endnotes\x1frId5");
}

}  // namespace
