// Where shapes and pictures land: turned about the centre of their box,
// mirrored first and turned second.

#include <gtest/gtest.h>

#include "docx_raster/paint/image_paint.hpp"
#include "docx_raster/paint/shape_paint.hpp"

namespace docx_raster {
namespace {

namespace canvas = platform::canvas;

::testing::AssertionResult lands_at(const canvas::Transform& t, canvas::PointF from,
                                    canvas::PointF to) {
    const canvas::PointF got = t.apply(from);
    if (std::abs(got.x - to.x) < 1e-4f && std::abs(got.y - to.y) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << from.x << ", " << from.y << ") lands at (" << got.x << ", " << got.y
           << "), not (" << to.x << ", " << to.y << ")";
}

TEST(PlacementTransform, ShapesTurnAboutTheirBoxCentreAfterMirroring) {
    docx_layout::ShapePrimitive shape;
    shape.w = 10;
    shape.h = 20;
    EXPECT_EQ(*shape_transform(shape), canvas::Transform{});  // no transform: the box is not read
    shape.transform = docx_layout::ShapeTransformPrimitive{90.0, false, false};
    // A quarter turn clockwise about (5, 10): the top left corner goes to
    // the top right of the turned box.
    EXPECT_TRUE(lands_at(*shape_transform(shape), {0, 0}, {15, 5}));
    shape.transform->flip_h = true;
    EXPECT_TRUE(lands_at(*shape_transform(shape), {0, 0}, {15, 15}));

    shape.x = 1e39;
    EXPECT_EQ(shape_transform(shape).error().message(),
              "display-list number is outside the raster coordinate range");
}

TEST(PlacementTransform, PicturesTurnAndMirrorTheSameWay) {
    docx_layout::ImagePrimitive image;
    image.rotation_deg = 90.0;
    EXPECT_TRUE(lands_at(*image_placement_transform(image, {100, 50}), {0, 0}, {150, -50}));
    image.metadata.flip_h = true;
    image.metadata.flip_v = true;
    EXPECT_TRUE(lands_at(*image_placement_transform(image, {100, 50}), {0, 0}, {50, 150}));
    image.rotation_deg.reset();
    EXPECT_TRUE(lands_at(*image_placement_transform(image, {100, 50}), {0, 0}, {200, 100}));
}

}  // namespace
}  // namespace docx_raster
