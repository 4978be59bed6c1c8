// The path builder's rules for stray moves and closes, and fills that land
// where the geometry says, also when it reaches far past the pixmap.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas/canvas.hpp"

namespace {

using namespace platform::canvas;

TEST(PathBuilder, StrayMovesAndCloses) {
    struct Case {
        const char* name;
        std::function<void(PathBuilder&)> build;
        std::vector<PathVerb> verbs;  // empty: no path
    };
    using V = PathVerb;
    const Case cases[] = {
        {"nothing", [](PathBuilder&) {}, {}},
        {"lone move", [](PathBuilder& b) { b.move_to(1, 1); }, {}},
        {"second move replaces the first",
         [](PathBuilder& b) {
             b.move_to(1, 1);
             b.move_to(2, 2);
         },
         {}},
        {"lone close", [](PathBuilder& b) { b.close(); }, {}},
        {"move then close is one point",
         [](PathBuilder& b) {
             b.move_to(1, 1);
             b.close();
         },
         {V::Move, V::Close}},
        {"close twice adds one close",
         [](PathBuilder& b) {
             b.move_to(0, 0);
             b.line_to(4, 0);
             b.close();
             b.close();
         },
         {V::Move, V::Line, V::Close}},
        {"segment after close restarts at the move",
         [](PathBuilder& b) {
             b.move_to(1, 2);
             b.line_to(4, 0);
             b.close();
             b.quad_to(3, 3, 5, 5);
         },
         {V::Move, V::Line, V::Close, V::Move, V::Quad}},
        {"line without a move starts at the origin",
         [](PathBuilder& b) { b.line_to(3, 3); },
         {V::Move, V::Line}},
        {"points beyond the float range",
         [](PathBuilder& b) {
             b.move_to(-3e38f, 0);
             b.line_to(3e38f, 0);
         },
         {}},
        {"not a number",
         [](PathBuilder& b) {
             b.move_to(0, 0);
             b.line_to(NAN, 0);
         },
         {}},
    };
    for (const auto& c : cases) {
        PathBuilder builder;
        c.build(builder);
        auto path = std::move(builder).finish();
        if (c.verbs.empty()) {
            EXPECT_FALSE(path) << c.name;
            continue;
        }
        ASSERT_TRUE(path) << c.name;
        EXPECT_EQ(path->verbs(), c.verbs) << c.name;
    }
    PathBuilder after_close;
    after_close.move_to(1, 2);
    after_close.line_to(4, 0);
    after_close.close();
    after_close.line_to(7, 7);
    auto path = std::move(after_close).finish();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->points()[2], (PointF{1, 2}));
}

TEST(Transform, ComposeAppliesTheRightOperandFirst) {
    const Transform shift = Transform::translate(10, 0);
    const Transform twice = Transform::scale(2, 2);
    EXPECT_EQ(compose(shift, twice).apply({1, 1}), (PointF{12, 2}));
    EXPECT_EQ(compose(twice, shift).apply({1, 1}), (PointF{22, 2}));
    const PointF turned = Transform::rotate(static_cast<float>(M_PI / 2)).apply({1, 0});
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);  // clockwise on a y-down page
}

struct Pixels {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width;
    int alpha(std::uint32_t x, std::uint32_t y) const { return rgba[(y * width + x) * 4 + 3]; }
    int red(std::uint32_t x, std::uint32_t y) const { return rgba[(y * width + x) * 4]; }
};

Pixels pixels(const Canvas& canvas) {
    return {canvas.premultiplied_rgba(), canvas.width()};
}

const Rgba RED{1, 0, 0, 1};

TEST(Canvas, RectangleEdgesCoverByArea) {
    auto canvas = Canvas::create(8, 4);
    ASSERT_TRUE(canvas);
    canvas->fill_rect({1.5f, 0, 4, 4}, RED, {});
    const Pixels p = pixels(*canvas);
    EXPECT_EQ(p.alpha(0, 1), 0);
    EXPECT_NEAR(p.alpha(1, 1), 128, 1);
    EXPECT_EQ(p.alpha(2, 1), 255);
    EXPECT_EQ(p.red(2, 1), 255);  // premultiplied red stays red
    EXPECT_EQ(p.alpha(4, 1), 0);
}

TEST(Canvas, ClipScopeLimitsAndThenReleases) {
    auto canvas = Canvas::create(8, 1);
    ASSERT_TRUE(canvas);
    {
        auto clip = canvas->clip_to({2, 0, 4, 1});
        canvas->fill_rect({0, 0, 8, 1}, RED, {});
    }
    Pixels p = pixels(*canvas);
    EXPECT_EQ(p.alpha(1, 0), 0);
    EXPECT_EQ(p.alpha(3, 0), 255);
    EXPECT_EQ(p.alpha(4, 0), 0);
    canvas->fill_rect({0, 0, 8, 1}, RED, {});
    EXPECT_EQ(pixels(*canvas).alpha(7, 0), 255);
}

TEST(Canvas, GeometryFarOutsideIsCutNotWrapped) {
    // A triangle with one corner a billion pixels away: inside the pixmap it
    // is the band between y = 0 and the line y = x / 2 scaled by the far
    // corner, so every pixel left of the diagonal edge is covered.
    auto canvas = Canvas::create(16, 16);
    ASSERT_TRUE(canvas);
    PathBuilder builder;
    builder.move_to(0, 0);
    builder.line_to(1e9f, 0);
    builder.line_to(0, 16);
    builder.close();
    auto path = std::move(builder).finish();
    ASSERT_TRUE(path);
    canvas->fill_path(*path, RED, {});
    const Pixels p = pixels(*canvas);
    for (std::uint32_t y = 0; y < 15; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) EXPECT_EQ(p.alpha(x, y), 255) << x << "," << y;

    // Entirely outside: nothing, and the canvas keeps working.
    auto far = Canvas::create(4, 4);
    far->fill_rect({1e30f, 1e30f, 2e30f, 2e30f}, RED, {});
    far->fill_rect({0, 0, 1, 1}, RED, Transform::translate(1e38f, 0));
    far->fill_rect({0, 0, 2, 2}, RED, {});
    const Pixels q = pixels(*far);
    EXPECT_EQ(q.alpha(1, 1), 255);
    EXPECT_EQ(q.alpha(3, 3), 0);
}

Path line_path(PointF from, PointF to) {
    PathBuilder builder;
    builder.move_to(from.x, from.y);
    builder.line_to(to.x, to.y);
    return *std::move(builder).finish();
}

// Which of a row's pixels carry more than half coverage, as a string of
// '#' and '.', so a dash or a cap reads at a glance.
std::string row_ink(const Pixels& p, std::uint32_t y) {
    std::string ink;
    for (std::uint32_t x = 0; x < p.width; ++x) ink += p.alpha(x, y) > 127 ? '#' : '.';
    return ink;
}

TEST(Canvas, StrokesTakeCapsAndDashesFromTheStartOfEachSubpath) {
    struct Case {
        const char* name;
        float width;
        LineCap cap;
        std::vector<float> dash;
        std::string ink;  // row 1 of a 16-pixel canvas, line from x 2 to x 14
    };
    const std::vector<Case> cases = {
        {"butt", 2, LineCap::Butt, {}, "..############.."},
        {"square", 2, LineCap::Square, {}, ".##############."},
        {"dash 3 on 2 off", 2, LineCap::Butt, {3, 2}, "..###..###..##.."},
        {"odd dash count refused", 2, LineCap::Butt, {3}, "................"},
        {"all-zero dash refused", 2, LineCap::Butt, {0, 0}, "................"},
        {"negative width refused", -2, LineCap::Butt, {}, "................"},
    };
    for (const Case& c : cases) {
        auto canvas = Canvas::create(16, 3);
        ASSERT_TRUE(canvas);
        const Stroke stroke{c.width, 4, c.cap, LineJoin::Miter, c.dash};
        canvas->stroke_path(line_path({2, 1.5f}, {14, 1.5f}), RED, stroke, {});
        EXPECT_EQ(row_ink(pixels(*canvas), 1), c.ink) << c.name;
        // A refused stroke leaves the canvas usable.
        canvas->fill_rect({0, 0, 1, 1}, RED, {});
        EXPECT_EQ(pixels(*canvas).alpha(0, 0), 255) << c.name;
    }
}

TEST(Canvas, AStrokeFollowsItsTransformAndSurvivesFarGeometry) {
    // Scaled twice: the 1-wide line becomes 2 wide, the dash 2 on 2 off
    // becomes 4 on 4 off.
    auto scaled = Canvas::create(16, 4);
    scaled->stroke_path(line_path({0, 1}, {8, 1}), RED,
                        {1, 4, LineCap::Butt, LineJoin::Miter, {2, 2}}, Transform::scale(2, 2));
    const Pixels s = pixels(*scaled);
    EXPECT_EQ(row_ink(s, 1), "####....####....");
    EXPECT_EQ(row_ink(s, 2), "####....####....");
    EXPECT_EQ(row_ink(s, 3), "................");

    // The same dashed line with ends a hundred million pixels out paints the
    // same pixels as one that ends just beyond the pixmap.
    const Stroke dashed{2, 4, LineCap::Butt, LineJoin::Miter, {3, 2}};
    auto near = Canvas::create(16, 3);
    auto far = Canvas::create(16, 3);
    near->stroke_path(line_path({-100, 1.5f}, {100, 1.5f}), RED, dashed, {});
    far->stroke_path(line_path({-100, 1.5f}, {1e8f, 1.5f}), RED, dashed, {});
    EXPECT_EQ(row_ink(pixels(*far), 1), row_ink(pixels(*near), 1));
    EXPECT_EQ(row_ink(pixels(*near), 1), "###..###..###..#");

    // A transform that collapses the plane strokes nothing.
    auto flat = Canvas::create(4, 4);
    flat->stroke_path(line_path({0, 0}, {4, 4}), RED, {}, Transform::scale(0, 1));
    flat->fill_rect({0, 0, 1, 1}, RED, {});
    EXPECT_EQ(pixels(*flat).alpha(0, 0), 255);
}

TEST(Canvas, GradientsPadBeyondTheirEndsAndFollowTheTransform) {
    const std::vector<GradientStop> stops{{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
    auto linear = linear_gradient({4, 0}, {12, 0}, stops);
    ASSERT_TRUE(linear);
    auto canvas = Canvas::create(16, 1);
    canvas->fill_rect({0, 0, 16, 1}, *linear, {});
    Pixels p = pixels(*canvas);
    EXPECT_EQ(p.red(0, 0), 255);   // padded with the first stop
    EXPECT_EQ(p.red(15, 0), 0);    // and the last
    EXPECT_NEAR(p.red(8, 0), 128, 16);

    // The gradient lies in the path's space: moved with it.
    auto moved = Canvas::create(16, 1);
    moved->fill_rect({-8, 0, 8, 1}, *linear, Transform::translate(8, 0));
    EXPECT_EQ(pixels(*moved).red(4, 0), 255);
    EXPECT_NEAR(pixels(*moved).red(15, 0), 143, 16);  // 3.5 of the 8 pixels along

    // No length, or no radius: the last stop's colour. A negative radius
    // and points that are not finite are refused.
    EXPECT_EQ(linear_gradient({1, 1}, {1, 1}, stops), std::optional<Paint>(Rgba{0, 0, 1, 1}));
    EXPECT_EQ(radial_gradient({1, 1}, 0, stops), std::optional<Paint>(Rgba{0, 0, 1, 1}));
    EXPECT_FALSE(radial_gradient({1, 1}, -1, stops));
    EXPECT_FALSE(linear_gradient({NAN, 0}, {1, 1}, stops));
    EXPECT_FALSE(linear_gradient({0, 0}, {1, 1}, {}));
}

TEST(Canvas, ImagesDrawWithOpacityInsideTheirOwnArea) {
    // A 2 × 1 picture, red then blue, scaled four times onto (4, 0).
    const std::vector<std::uint8_t> rgba{255, 0, 0, 255, 0, 0, 255, 255};
    auto image = Image::from_premultiplied_rgba(2, 1, rgba);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->premultiplied_rgba(), rgba);
    auto canvas = Canvas::create(16, 4);
    canvas->draw_image(*image, compose(Transform::translate(4, 0), Transform::scale(4, 4)), 0.5f,
                       Sampling::Nearest);
    const Pixels p = pixels(*canvas);
    EXPECT_EQ(p.alpha(3, 1), 0);
    EXPECT_NEAR(p.alpha(5, 1), 128, 1);
    EXPECT_NEAR(p.red(5, 1), 128, 1);
    EXPECT_EQ(p.red(9, 1), 0);
    EXPECT_EQ(p.alpha(12, 1), 0);

    EXPECT_FALSE(Image::from_premultiplied_rgba(2, 2, rgba));  // too few bytes
    EXPECT_FALSE(Image::from_premultiplied_rgba(40000, 1, std::vector<std::uint8_t>(160000)));
}

TEST(Canvas, BicubicKeepsPixelsThatLandOnPixelsAndAveragesWhenShrinking) {
    // A 4 × 3 picture of distinct opaque pixels.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 12; ++i) rgba.insert(rgba.end(), {std::uint8_t(i * 20), 40, 200, 255});
    const Image image = *Image::from_premultiplied_rgba(4, 3, rgba);
    const auto pixel = [](const Pixels& p, std::uint32_t x, std::uint32_t y) {
        return std::vector<std::uint8_t>(p.rgba.begin() + (y * p.width + x) * 4,
                                         p.rgba.begin() + (y * p.width + x) * 4 + 4);
    };
    // Moved by whole pixels, and turned a quarter: every pixel kept as it is.
    auto moved = Canvas::create(8, 8);
    moved->draw_image(image, Transform::translate(2, 3), 1, Sampling::Bicubic);
    auto turned = Canvas::create(8, 8);
    turned->draw_image(image, compose(Transform::translate(5, 1), Transform::rotate(float(M_PI / 2))),
                       1, Sampling::Bicubic);
    const Pixels m = pixels(*moved), t = pixels(*turned);
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) {
            const std::vector<std::uint8_t> own(rgba.begin() + (y * 4 + x) * 4,
                                                rgba.begin() + (y * 4 + x) * 4 + 4);
            EXPECT_EQ(pixel(m, x + 2, y + 3), own) << x << "," << y;
            EXPECT_EQ(pixel(t, 4 - y, x + 1), own) << x << "," << y;
        }
    EXPECT_EQ(m.alpha(1, 3), 0);
    EXPECT_EQ(m.alpha(6, 3), 0);

    // Shrunk sixteen times, stripes of black and white average to grey.
    std::vector<std::uint8_t> stripes;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t v = x % 2 ? 255 : 0;
            stripes.insert(stripes.end(), {v, v, v, 255});
        }
    auto shrunk = Canvas::create(4, 4);
    shrunk->draw_image(*Image::from_premultiplied_rgba(64, 64, stripes),
                       Transform::scale(1.0f / 16, 1.0f / 16), 1, Sampling::Bicubic);
    const Pixels s = pixels(*shrunk);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) EXPECT_NEAR(s.red(x, y), 128, 2) << x << "," << y;
}

TEST(Canvas, PathClipsCutByTheTransformedPath) {
    auto canvas = Canvas::create(8, 8);
    PathBuilder builder;
    builder.move_to(0, 0);
    builder.line_to(2, 0);
    builder.line_to(2, 2);
    builder.line_to(0, 2);
    builder.close();
    const Path square = *std::move(builder).finish();
    {
        auto clip = canvas->clip_to_path(square, compose(Transform::translate(4, 4),
                                                         Transform::scale(2, 2)));
        canvas->fill_rect({0, 0, 8, 8}, RED, {});
    }
    const Pixels p = pixels(*canvas);
    EXPECT_EQ(p.alpha(3, 3), 0);
    EXPECT_EQ(p.alpha(4, 4), 255);
    EXPECT_EQ(p.alpha(7, 7), 255);
    {
        auto nothing = canvas->clip_to_path(square, Transform::translate(NAN, 0));
        canvas->fill_rect({0, 0, 8, 8}, RED, {});
    }
    EXPECT_EQ(pixels(*canvas).alpha(0, 0), 0);
}

TEST(Canvas, ClearReplacesEveryPixel) {
    auto canvas = Canvas::create(2, 2);
    ASSERT_TRUE(canvas);
    canvas->clear({1, 1, 1, 1});
    EXPECT_EQ(pixels(*canvas).rgba, std::vector<std::uint8_t>(16, 255));
    EXPECT_FALSE(Canvas::create(0, 5));
}

}  // namespace
