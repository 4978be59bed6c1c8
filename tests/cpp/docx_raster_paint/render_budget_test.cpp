// Work and glyph charges: a charge that would pass the limit fails and
// changes nothing, high-water marks charge only growth, and the glyph count
// stays raised after a failure.

#include "docx_raster/paint/render_budget.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "docx_raster/paint/raster_number.hpp"

namespace docx_raster {
namespace {

// The message at the smallest work limit, 33554432 bytes (32 MiB); every budget in the first test
// is for a small page, so it applies to all of them.
constexpr const char* OVER = "page exceeds its 33554432 byte render work budget";

TEST(RenderBudget, WorkAndHighWaterCharges) {
    EXPECT_EQ(RenderBudget::for_page(100, 100).work.limit(), 33554432u);
    // 536870912 is exactly 32 bytes for each of the 16384 × 1024 = 16777216 pixels, while a 100 by
    // 100 page gets the same 33554432 as a 10 by 10 one.
    EXPECT_EQ(RenderBudget::for_page(16384, 1024).work.limit(), 536870912u);

    RenderBudget budget = RenderBudget::for_page(10, 10);
    ASSERT_TRUE(budget.charge_work(33554431));
    EXPECT_TRUE(budget.charge_work(1));  // equal to the limit passes
    // One byte over is refused, and the failed charge leaves work_used at the limit.
    EXPECT_EQ(budget.charge_work(1).error().message(), OVER);
    EXPECT_EQ(budget.work_used, 33554432u);
    // A charge that would wrap a 64-bit sum is refused with the same message.
    EXPECT_EQ(budget.charge_work(UINT64_MAX).error().message(), OVER);

    RenderBudget marks = RenderBudget::for_page(10, 10);
    // High-water charges: 1000 charges 1000, 600 is below the mark and charges nothing, 1500
    // charges only the 500 of growth, so work_used ends at 1500.
    ASSERT_TRUE(marks.charge_high_water(&RenderBudget::text_mask_bytes, 1000));
    ASSERT_TRUE(marks.charge_high_water(&RenderBudget::text_mask_bytes, 600));
    ASSERT_TRUE(marks.charge_high_water(&RenderBudget::text_mask_bytes, 1500));
    EXPECT_EQ(marks.work_used, 1500u);
    // 40000000 is more than the whole limit, so it fails and the clip layer mark stays 0.
    EXPECT_EQ(marks.charge_high_water(&RenderBudget::clip_layer_bytes, 40000000).error().message(),
              OVER);
    EXPECT_EQ(marks.clip_layer_bytes, 0u);
}

// Unlike work, a refused glyph count is still added: 999999 + 1 reaches the limit and passes, the
// next 1 fails, and the count stays at 1000001.
TEST(RenderBudget, GlyphCountStaysRaised) {
    RenderBudget budget;
    ASSERT_TRUE(budget.count_glyphs(999999));
    ASSERT_TRUE(budget.count_glyphs(1));
    EXPECT_EQ(budget.count_glyphs(1).error().message(),
              "page exceeds the 1000000 painted glyph budget");
    EXPECT_EQ(budget.painted_glyphs, 1000001u);
}

TEST(RasterNumbers, PageDimensions) {
    using docx_layout::DisplayNumber;
    struct Case {
        DisplayNumber number;
        std::uint32_t pixels;  // 0: refused with `message`
        const char* message;
    };
    const Case cases[] = {
        {DisplayNumber(100.2), 101, ""},
        {DisplayNumber(std::uint64_t{816}), 816, ""},
        {DisplayNumber(1e-40), 1, ""},  // a positive float rounds up to one pixel
        {DisplayNumber(0.0), 0, "page width must be finite and positive"},
        {DisplayNumber(std::int64_t{-3}), 0, "page width must be finite and positive"},
        {DisplayNumber(1e-50), 0, "page width must be finite and positive"},
        {DisplayNumber(1e39), 0, "display-list number is outside the raster coordinate range"},
        {DisplayNumber(5e9), 0, "page width must be finite and positive"},
    };
    // Pixels round up, so 100.2 gives 101; 1e-40 is still a positive float and gives 1, while
    // 1e-50 is 0 as a float and is refused. 1e39 is past the float range and gets the range
    // message; 5e9 gets the page width message.
    for (const auto& c : cases) {
        auto pixels = page_dimension_px(c.number, "page width");
        if (c.pixels != 0) {
            ASSERT_TRUE(pixels) << c.number.to_double();
            EXPECT_EQ(*pixels, c.pixels);
        } else {
            ASSERT_FALSE(pixels) << c.number.to_double();
            EXPECT_EQ(pixels.error().message(), c.message);
        }
    }
}

}  // namespace
}  // namespace docx_raster
