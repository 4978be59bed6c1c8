/*
 * Paints a shape primitive. Work is charged per path command, then the outline is built from the
 * geometry commands. The base transform is composed with the shape's rotation and flips about its
 * box centre. The shape is filled with the paint shape_fill_paint returns, if any, and is always
 * passed to stroke_shape afterwards.
 */
#include "docx_raster/paint/shape_paint.hpp"

#include <numbers>
#include <variant>

#include "docx_raster/paint/raster_number.hpp"
#include "docx_raster/paint/shape_fill.hpp"
#include "docx_raster/paint/shape_stroke.hpp"
#include "docx_raster/paint/stroke_pattern.hpp"
#include "platform/core/expected.hpp"
#include "platform/core/saturating.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;
namespace dl = docx_layout;

namespace {

std::expected<canvas::Path, RasterError> shape_outline(const dl::ShapePrimitive& shape) {
    canvas::PathBuilder builder;
    // Commands are added in order, and any command that is not a move, line, quad or cubic closes
    // the current subpath. One non-finite coordinate fails the whole outline.
    for (const dl::ShapePathCommand& command : shape.geometry_path) {
        if (const auto* move = std::get_if<dl::PathMove>(&command.command)) {
            builder.move_to(TDX_TRY(raster_float(move->x)), TDX_TRY(raster_float(move->y)));
        } else if (const auto* line = std::get_if<dl::PathLine>(&command.command)) {
            builder.line_to(TDX_TRY(raster_float(line->x)), TDX_TRY(raster_float(line->y)));
        } else if (const auto* quad = std::get_if<dl::PathQuad>(&command.command)) {
            const float cx = TDX_TRY(raster_float(quad->cpx));
            const float cy = TDX_TRY(raster_float(quad->cpy));
            const float x = TDX_TRY(raster_float(quad->x));
            builder.quad_to(cx, cy, x, TDX_TRY(raster_float(quad->y)));
        } else if (const auto* cubic = std::get_if<dl::PathCubic>(&command.command)) {
            const float c1x = TDX_TRY(raster_float(cubic->cp1x));
            const float c1y = TDX_TRY(raster_float(cubic->cp1y));
            const float c2x = TDX_TRY(raster_float(cubic->cp2x));
            const float c2y = TDX_TRY(raster_float(cubic->cp2y));
            const float x = TDX_TRY(raster_float(cubic->x));
            builder.cubic_to(c1x, c1y, c2x, c2y, x, TDX_TRY(raster_float(cubic->y)));
        } else {
            builder.close();
        }
    }
    auto path = std::move(builder).finish();
    // An empty builder result is refused rather than painted.
    if (!path) return std::unexpected(RasterError::refusal("shape path has no drawable commands"));
    return std::move(*path);
}

}  // namespace

std::expected<canvas::Transform, RasterError> shape_transform(const dl::ShapePrimitive& shape) {
    canvas::Transform transform;
    // With no transform, the default-constructed transform is returned.
    if (!shape.transform) return transform;
    const float x = TDX_TRY(raster_float(shape.x));
    const float y = TDX_TRY(raster_float(shape.y));
    const float w = TDX_TRY(raster_float(shape.w));
    const float h = TDX_TRY(raster_float(shape.h));
    const canvas::PointF centre{x + w * 0.5f, y + h * 0.5f};
    // The rotation is in degrees, converted to radians and applied about the box centre.
    if (shape.transform->rotation) {
        const float degrees = TDX_TRY(raster_float(*shape.transform->rotation));
        transform = canvas::compose(
            transform, canvas::rotate_about(degrees * std::numbers::pi_v<float> / 180.0f, centre));
    }
    // A flip scales by -1 about the same centre and is composed after the rotation.
    if (shape.transform->flip_h || shape.transform->flip_v)
        transform = canvas::compose(
            transform, canvas::scale_about(shape.transform->flip_h ? -1.0f : 1.0f,
                                           shape.transform->flip_v ? -1.0f : 1.0f, centre));
    return transform;
}

std::expected<void, RasterError> paint_shape(canvas::Canvas& target, RenderBudget& budget,
                                             const dl::ShapePrimitive& shape,
                                             const canvas::Transform& base, float alpha) {
    // Shape effects are refused before any work is charged.
    if (!shape.metadata.effects.empty())
        return std::unexpected(RasterError::unsupported_field("shape", "effects"));
    // The charge is taken before the path is built, and saturating_mul stops a huge command count
    // from wrapping to a small charge.
    TDX_TRY_VOID(budget.charge_work(
        platform::saturating_mul(WORK_BYTES_PER_SEGMENT, shape.geometry_path.size())));
    const canvas::Path path = TDX_TRY(shape_outline(shape));
    const canvas::Transform drawing = canvas::compose(base, TDX_TRY(shape_transform(shape)));
    // The fill is drawn only when a paint is returned; the stroke is attempted either way.
    if (auto fill = TDX_TRY(shape_fill_paint(shape, alpha))) target.fill_path(path, *fill, drawing);
    return stroke_shape(target, budget, shape, path, drawing, alpha);
}

}  // namespace docx_raster
