// Tab leaders: the glyph shaped once and painted as copies at a fixed step,
// in the same places whatever the direction.

#include <gtest/gtest.h>

#include "page_fixture.hpp"

namespace docx_raster {
namespace {

class LeaderPaint : public RasterPage {
  protected:
    std::vector<std::uint8_t> png(std::string_view primitives) {
        auto rendered = render(page_list(primitives, "", 300, 40));
        EXPECT_TRUE(rendered) << rendered.error().message();
        return rendered ? rendered->png : std::vector<std::uint8_t>{};
    }
};

std::string dot_run(float x) {
    return R"({"kind":"text","text":".","x":)" + std::to_string(x) +
           R"(,"baselineY":30,"width":4,"font":"400 12px DejaVu Sans","color":"#000000"})";
}

std::string leader_row(std::string_view extra) {
    return std::string(R"({"kind":"text","text":"\t","x":5,"baselineY":30,"width":200,)"
                       R"("font":"400 12px DejaVu Sans","color":"#000000",)"
                       R"("leaderGlyphs":{"glyph":".","count":40,"x":100,"advance":4)") +
           std::string(extra) + "}}";
}

TEST_F(LeaderPaint, CopiesStandAtTheStepWhateverTheDirection) {
    // Pens at 100, 104, ..., 256: as forty runs of one dot would stand.
    std::string dots;
    for (int i = 0; i < 40; ++i) {
        if (i) dots += ",";
        dots += dot_run(100.0f + 4.0f * i);
    }
    const auto expected = png(dots);
    EXPECT_EQ(png(leader_row("")), expected);
    EXPECT_EQ(png(leader_row(R"(,"rtl":true)")), expected);
}

TEST_F(LeaderPaint, TheLeaderKeepsItsOwnColourAndSize) {
    // Red dots: no pixel of the row is grey.
    auto red = render(page_list(leader_row(R"(,"color":"#ff0000","size":20)"), "", 300, 40));
    ASSERT_TRUE(red) << red.error().message();
    const auto image = decoded(*red);
    bool inked = false;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        EXPECT_EQ(image.pixels[i], 255) << "pixel " << i / 4;
        inked |= image.pixels[i + 1] < 128;
    }
    EXPECT_TRUE(inked);
    // A size of its own changes the dots.
    EXPECT_NE(png(leader_row(R"(,"size":20)")), png(leader_row("")));
}

}  // namespace
}  // namespace docx_raster
