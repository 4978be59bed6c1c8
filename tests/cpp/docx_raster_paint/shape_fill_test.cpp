// Which paint a shape is filled with: its own fill, the solid and theme
// kinds, and gradients with their stops, direction and centre.

#include "docx_raster/paint/shape_fill.hpp"

#include <gtest/gtest.h>

#include "platform/json/text_reader.hpp"

namespace docx_raster {
namespace {

namespace canvas = platform::canvas;

// Builds a w by h shape whose own fill is the given colour text and whose fill paint, when the
// text is not empty, is that text parsed as JSON; the parse result is dereferenced unchecked, so
// every caller passes valid JSON.
docx_layout::ShapePrimitive box_shape(std::optional<std::string> fill, std::string_view fill_paint,
                                      double w = 100, double h = 50) {
    docx_layout::ShapePrimitive shape;
    shape.w = w;
    shape.h = h;
    shape.fill = std::move(fill);
    // Empty text leaves fill_paint unset, which differs from "{}": that sets an empty object, and
    // the cases expect both to fall back to the own fill.
    if (!fill_paint.empty()) shape.metadata.fill_paint = *platform::json::parse_value(fill_paint);
    return shape;
}

// Channels run from 0 to 1; black is what the cases expect for a stop with no colour and for stops
// padded on a shape with no own fill.
constexpr canvas::Rgba RED_RGBA{1, 0, 0, 1};
constexpr canvas::Rgba BLUE_RGBA{0, 0, 1, 1};
constexpr canvas::Rgba BLACK_RGBA{0, 0, 0, 1};

TEST(ShapeFill, SolidKindsAndTheShapesOwnFill) {
    struct Case {
        const char* name;
        std::optional<std::string> fill;
        std::string fill_paint;
        std::optional<canvas::Paint> expected;
    };
    // A fill paint whose kind is not text acts as solid and takes its colour when that is text,
    // else the own fill; a theme paint whose colour is not text gives no paint when there is no
    // own fill, and kind none gives none even over an own fill.
    const Case cases[] = {
        {"nothing at all", std::nullopt, "", std::nullopt},
        {"own fill", "#ff0000", "", RED_RGBA},
        {"empty fillPaint takes the fill", "#ff0000", "{}", RED_RGBA},
        {"a kind that is no text means solid", std::nullopt, R"({"kind":7,"color":"#0000ff"})",
         BLUE_RGBA},
        {"a colour that is no text falls back", "#ff0000", R"({"kind":"solid","color":1})", RED_RGBA},
        {"nor without a fill", std::nullopt, R"({"kind":"theme","color":1})", std::nullopt},
        {"none paints nothing", "#ff0000", R"({"kind":"none","themeRefIndex":3})", std::nullopt},
    };
    for (const Case& c : cases) {
        // An opacity of 1 leaves colours as given; the result holds an optional paint, so a case
        // can expect no paint while the call itself succeeds.
        auto paint = shape_fill_paint(box_shape(c.fill, c.fill_paint), 1);
        ASSERT_TRUE(paint) << c.name << ": " << paint.error().message();
        EXPECT_EQ(*paint, c.expected) << c.name;
    }
}

// Returns the stops of a linear or a radial gradient; any other paint, such as a solid colour,
// makes std::get throw bad_variant_access.
const std::vector<canvas::GradientStop>& stops_of(const canvas::Paint& paint) {
    if (const auto* linear = std::get_if<canvas::LinearGradient>(&paint)) return linear->stops;
    return std::get<canvas::RadialGradient>(paint).stops;
}

TEST(ShapeFill, GradientStopsAreReadSortedAndPadded) {
    struct Case {
        const char* name;
        std::string stops;
        std::vector<canvas::GradientStop> expected;
    };
    // Worked: 50000 is above one, so it is divided by 100000 to give 0.5; 1.5 likewise gives
    // 0.000015, and -3 clamps to 0, which then sorts blue first. A stop with no colour is black,
    // one stop is copied to both ends, and no stops give two of the base colour.
    const Case cases[] = {
        {"thousandths of a percent",
         R"([{"position":50000,"color":"#f00"},{"position":1}])",
         {{0.5f, RED_RGBA}, {1, BLACK_RGBA}}},
        {"above one divides, below zero clamps",
         R"([{"position":1.5,"color":"#f00"},{"position":-3,"color":"#00f"}])",
         {{0, BLUE_RGBA}, {0.000015f, RED_RGBA}}},
        {"sorted by position",
         R"([{"position":0.8,"color":"#f00"},{"position":0.2,"color":"#00f"}])",
         {{0.2f, BLUE_RGBA}, {0.8f, RED_RGBA}}},
        {"equal positions keep their order",
         R"([{"position":0.5,"color":"#f00"},{"position":0.5,"color":"#00f"}])",
         {{0.5f, RED_RGBA}, {0.5f, BLUE_RGBA}}},
        {"one stop spreads over the whole",
         R"([{"position":0.3,"color":"#f00"}])",
         {{0, RED_RGBA}, {1, RED_RGBA}}},
        {"no stops take the base colour", "[]", {{0, BLACK_RGBA}, {1, BLACK_RGBA}}},
    };
    for (const Case& c : cases) {
        const auto shape =
            box_shape(std::nullopt, R"({"kind":"gradient","stops":)" + c.stops + "}");
        auto paint = shape_fill_paint(shape, 1);
        // Both the call and its optional paint must hold before stops_of dereferences them.
        ASSERT_TRUE(paint && *paint) << c.name;
        EXPECT_EQ(stops_of(**paint), c.expected) << c.name;
    }
}

TEST(ShapeFill, GradientsRunAcrossTheBoxThroughItsCentre) {
    // Returns the linear gradient's ends as x0, y0, x1, y1 on the default 100 by 50 box,
    // dereferencing the result without a check.
    const auto ends = [](std::string_view fill_paint) {
        auto paint = shape_fill_paint(box_shape(std::nullopt, fill_paint), 1);
        const auto& linear = std::get<canvas::LinearGradient>(**paint);
        return std::array<float, 4>{linear.start.x, linear.start.y, linear.end.x, linear.end.y};
    };
    // At 90 degrees the line runs down the centre column x = 50, from y 0 to the full height 50;
    // the near comparison absorbs floating-point rounding from the angle.
    const auto down = ends(R"({"kind":"gradient","angle":90})");
    EXPECT_NEAR(down[0], 50, 1e-4);
    EXPECT_NEAR(down[1], 0, 1e-4);
    EXPECT_NEAR(down[2], 50, 1e-4);
    EXPECT_NEAR(down[3], 50, 1e-4);
    // With no angle the gradient runs left to right along the middle row y = 25, matched exactly.
    EXPECT_EQ(ends(R"({"kind":"gradient"})"), (std::array<float, 4>{0, 25, 100, 25}));
    EXPECT_EQ(ends(R"({"kind":"gradient","gradientType":3})"),
              (std::array<float, 4>{0, 25, 100, 25}));  // a type that is no text is linear

    auto radial = shape_fill_paint(
        box_shape(std::nullopt, R"({"kind":"gradient","gradientType":"radial"})"), 1);
    const auto& circle = std::get<canvas::RadialGradient>(**radial);
    // The circle sits on the box centre (50, 25) with radius 50, half the width of 100 here.
    EXPECT_EQ(circle.center, (canvas::PointF{50, 25}));
    EXPECT_EQ(circle.radius, 50.0f);

    // A box of negative size gives a negative radius, which no gradient has.
    auto inverted = shape_fill_paint(
        box_shape(std::nullopt, R"({"kind":"gradient","gradientType":"radial"})", -10, -20), 1);
    EXPECT_EQ(inverted.error().message(), "invalid shape gradient");
}

// Alpha byte 0x80 gives 128/255, times the 0.5 opacity about 0.251; the lone stop is padded to
// two, so the loop checks both ends.
TEST(ShapeFill, TheAlphaReachesEveryStop) {
    auto paint = shape_fill_paint(
        box_shape("#ff000080", R"({"kind":"gradient","stops":[{"position":0}]})"), 0.5f);
    for (const auto& stop : stops_of(**paint))
        EXPECT_FLOAT_EQ(stop.color.alpha, 128.0f / 255.0f * 0.5f);
}

}  // namespace
}  // namespace docx_raster
