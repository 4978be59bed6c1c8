// Where border lines and decorations put their ink, probed pixel by pixel
// on small pages.

#include <gtest/gtest.h>

#include "page_fixture.hpp"

namespace docx_raster {
namespace {

class LinePixels : public RasterPage {
  protected:
    platform::codec::RgbaImage page(std::string_view primitives, std::string_view keys = "") {
        auto rendered = render(page_list(primitives, keys, 160, 40));
        EXPECT_TRUE(rendered) << rendered.error().message();
        return decoded(*rendered);
    }
    static int red(const platform::codec::RgbaImage& image, std::uint32_t x, std::uint32_t y) {
        return image.pixels[(std::size_t{y} * image.width + x) * 4];
    }
};

TEST_F(LinePixels, ADoublePageBorderSideIsTwoThinStrokes) {
    // Width 3 at y 20: strokes 1 wide at y 18.5 and 21.5.
    const auto image = page("", R"("pageBorders":[{"x":10,"y":20,"w":100,"h":10,)"
                                R"("top":{"width":3,"color":"#000000","style":"double"}}])");
    EXPECT_EQ(red(image, 50, 17), 255);
    EXPECT_EQ(red(image, 50, 18), 0);
    EXPECT_EQ(red(image, 50, 19), 255);
    EXPECT_EQ(red(image, 50, 20), 255);
    EXPECT_EQ(red(image, 50, 21), 0);
    EXPECT_EQ(red(image, 50, 22), 255);
}

TEST_F(LinePixels, AnOutsetSideIsLightAboveAndDarkBelow) {
    // Width 4 at y 20: two strokes 2 wide, centred at 19 (light) and 21 (dark).
    const auto outset = page("", R"("pageBorders":[{"x":10,"y":20,"w":100,"h":10,)"
                                 R"("top":{"width":4,"color":"#000000","style":"outset"}}])");
    EXPECT_NEAR(red(outset, 50, 18), 140, 1);  // black moved 55% toward white
    EXPECT_EQ(red(outset, 50, 21), 0);
    const auto inset = page("", R"("pageBorders":[{"x":10,"y":20,"w":100,"h":10,)"
                                R"("top":{"width":4,"color":"#000000","style":"inset"}}])");
    EXPECT_EQ(red(inset, 50, 18), 0);
    EXPECT_NEAR(red(inset, 50, 21), 140, 1);
}

TEST_F(LinePixels, DottedAndDashedDecorationsRunThroughTheMiddle) {
    // Height 1.25: a line 1.25 wide through y 20.625, dots 1.25 on and 3
    // off from x 10.
    const auto dotted = page(
        R"({"kind":"decoration","deco":"underline","x":10,"y":20,"w":100,"h":1.25,"color":"#000","dotted":true})");
    EXPECT_EQ(red(dotted, 10, 20), 0);
    EXPECT_EQ(red(dotted, 12, 20), 255);
    EXPECT_EQ(red(dotted, 13, 20), 255);
    EXPECT_LT(red(dotted, 14, 20), 128);
    EXPECT_EQ(red(dotted, 16, 20), 255);
    EXPECT_EQ(red(dotted, 10, 22), 255);

    // Dashed and dotted together paint dotted; a solid style as if none.
    const auto both = page(
        R"({"kind":"decoration","deco":"underline","x":10,"y":20,"w":100,"h":1.25,"color":"#000","dotted":true,"dashed":true,"style":"solid"})");
    EXPECT_EQ(both.pixels, dotted.pixels);

    // No flag: the box filled.
    const auto filled = page(
        R"({"kind":"decoration","deco":"highlight","x":10,"y":20,"w":100,"h":4,"color":"#000"})");
    EXPECT_EQ(red(filled, 12, 23), 0);
    EXPECT_EQ(red(filled, 12, 24), 255);
}

}  // namespace
}  // namespace docx_raster
