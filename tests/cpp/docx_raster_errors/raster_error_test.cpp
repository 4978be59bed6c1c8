// Every kind of raster error shows the text the caller reports.

#include <gtest/gtest.h>

#include "docx_raster/errors/raster_error.hpp"

namespace {

using docx_raster::RasterError;

TEST(RasterError, KindsAndTexts) {
    struct Case {
        RasterError error;
        RasterError::Kind kind;
        const char* message;
    };
    // SideCap and PixelCap put the requested width and height into a fixed sentence that names
    // their cap. A refusal formats its argument into the pattern, so "bad color: {}" with "red"
    // becomes "bad color: red".
    const Case cases[] = {
        {RasterError::SideCap{16385, 1}, RasterError::Kind::SideCap,
         "requested render is 16385x1px, exceeds the 16384px per-side cap; lower the page "
         "dimensions"},
        {RasterError::PixelCap{4097, 4097}, RasterError::Kind::PixelCap,
         "requested render is 4097x4097px, exceeds the 16777216-pixel allocation cap; lower the "
         "page dimensions"},
        {RasterError::refusal("bad color: {}", "red"), RasterError::Kind::Refusal,
         "bad color: red"},
    };
    // kind() and message() are checked for every row, so each kind must keep both its tag and its
    // exact wording.
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.kind(), c.kind);
        EXPECT_EQ(c.error.message(), c.message);
    }
}

}  // namespace
