/*
 * Paints one image primitive. find_picture resolves the picture under the primitive's scope, and
 * image_box reads the box. image_placement_transform mirrors and turns about the box centre, and
 * crop_sides together with the picture's pixel size gives the scale that maps the uncropped part
 * onto the box. The picture is drawn under the placement composed with that scale, inside a crop
 * clip when a crop is set. The border and then the revision overlay follow with the same box and
 * placement. Unsupported fields and unreadable numbers end with an error; a missing picture or an
 * empty box paints nothing.
 */
#include "docx_raster/paint/image_paint.hpp"

#include <algorithm>
#include <numbers>

#include "docx_raster/images/image_key.hpp"
#include "docx_raster/paint/image_crop_mask.hpp"
#include "docx_raster/paint/image_frame.hpp"
#include "docx_raster/paint/raster_number.hpp"
#include "platform/core/expected.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;

namespace {

// Looks the picture up by the primitive's rel_id, keyed under the scope and part; a miss adds one
// to state.skipped_images and returns null, which paint_image treats as nothing to paint.
std::shared_ptr<const DecodedImage> find_picture(const docx_layout::ImagePrimitive& image,
                                                 const PaintScope& scope,
                                                 const PaintResources& resources,
                                                 PageRenderState& state) {
    const RegisteredImageFinder in_scope =
        [&](std::string_view rel_id) -> std::optional<RegisteredImage> {
        // With no images callback, no rel_id finds a registered image.
        if (!resources.images) return std::nullopt;
        return resources.images(image_key(scope.scope, scope.part, rel_id));
    };
    auto picture = resolve_image(image.rel_id, in_scope, resources.image_digest_key,
                                 state.decoded_images, state.images);
    if (!picture) ++state.skipped_images;
    return picture;
}

// The box from the content frame where it gives a side, else from the
// primitive; each side read in the order x, y, w, h.
std::expected<ImageBox, RasterError> image_box(const docx_layout::ImagePrimitive& image) {
    const auto* frame = image.metadata.content_frame.operator->();
    // A side comes from the frame only when the frame exists and has that side set; e.g. a frame
    // with only w set gives x, y and h from the primitive.
    auto side = [&](const std::optional<docx_layout::DisplayNumber> docx_layout::ContentFrame::* in,
                    const docx_layout::DisplayNumber& own) {
        return frame && (frame->*in) ? raster_float(*(frame->*in)) : raster_float(own);
    };
    ImageBox box;
    box.x = TDX_TRY(side(&docx_layout::ContentFrame::x, image.x));
    box.y = TDX_TRY(side(&docx_layout::ContentFrame::y, image.y));
    box.w = TDX_TRY(side(&docx_layout::ContentFrame::w, image.w));
    box.h = TDX_TRY(side(&docx_layout::ContentFrame::h, image.h));
    return box;
}

// Crop fractions of the picture's own width and height, all zero when the primitive has no crop.
struct CropSides {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

std::expected<CropSides, RasterError> crop_sides(const docx_layout::ImagePrimitive& image) {
    CropSides sides;
    if (!image.crop) return sides;
    sides.left = TDX_TRY(raster_float(image.crop->left));
    sides.top = TDX_TRY(raster_float(image.crop->top));
    sides.right = TDX_TRY(raster_float(image.crop->right));
    sides.bottom = TDX_TRY(raster_float(image.crop->bottom));
    return sides;
}

}  // namespace

// Degrees become radians for the turn, e.g. 90 gives pi/2; a mirror is a scale of -1 on its axis
// about the centre, so the box keeps its place.
std::expected<canvas::Transform, RasterError> image_placement_transform(
    const docx_layout::ImagePrimitive& image, canvas::PointF centre) {
    canvas::Transform placement;
    if (image.rotation_deg) {
        const float degrees = TDX_TRY(raster_float(*image.rotation_deg));
        placement = canvas::compose(
            placement, canvas::rotate_about(degrees * std::numbers::pi_v<float> / 180.0f, centre));
    }
    const bool flip_h = image.metadata.flip_h.value_or(false);
    const bool flip_v = image.metadata.flip_v.value_or(false);
    if (flip_h || flip_v)
        placement = canvas::compose(
            placement, canvas::scale_about(flip_h ? -1.0f : 1.0f, flip_v ? -1.0f : 1.0f, centre));
    return placement;
}

std::expected<void, RasterError> paint_image(const docx_layout::ImagePrimitive& image,
                                             const PaintScope& scope,
                                             const PaintResources& resources,
                                             PageRenderState& state, const PaintTarget& target,
                                             float alpha) {
    // Refused before the lookup, so such a primitive is never counted as skipped.
    if (image.filter) return std::unexpected(RasterError::unsupported_field("image", "filter"));
    if (!image.metadata.effects.empty())
        return std::unexpected(RasterError::unsupported_field("image", "effects"));
    const auto picture = find_picture(image, scope, resources, state);
    if (!picture) return {};

    ImageBox box = TDX_TRY(image_box(image));
    // Negative sizes clamp to zero, and a zero-sized box returns here, before border and overlay
    // too.
    box.w = std::max(box.w, 0.0f);
    box.h = std::max(box.h, 0.0f);
    if (box.w == 0.0f || box.h == 0.0f) return {};
    const canvas::PointF centre{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    // Clipped primitives are painted on the page through the clip, so the
    // base transform is the identity.
    const canvas::Transform placed = TDX_TRY(image_placement_transform(image, centre));

    const CropSides crop = TDX_TRY(crop_sides(image));
    const auto iw = static_cast<float>(picture->width);
    const auto ih = static_cast<float>(picture->height);
    // E.g. a 200 px wide picture with left and right crops of 0.1 shows 160 px; onto an 80 wide
    // box scale_x is 0.5, and the translate puts box.x − 10, so the crop's left edge lands on
    // box.x.
    const float visible_w = iw * (1 - crop.left - crop.right);
    const float visible_h = ih * (1 - crop.top - crop.bottom);
    // Crops adding to 1 or more leave nothing visible; the negated test also catches NaN.
    if (!(visible_w > 0.0f) || !(visible_h > 0.0f)) return {};
    const float scale_x = box.w / visible_w;
    const float scale_y = box.h / visible_h;
    const canvas::Transform to_box =
        canvas::compose(canvas::Transform::translate(box.x - iw * crop.left * scale_x,
                                                     box.y - ih * crop.top * scale_y),
                        canvas::Transform::scale(scale_x, scale_y));
    {
        // The clip lives only in this block, so the border and overlay below are not cropped.
        std::optional<canvas::Canvas::ClipScope> cropped;
        if (image.crop)
            cropped.emplace(TDX_TRY(
                crop_image_to_box(state.canvas, state.crop_masks, state.budget,
                                  {target.width, target.height, box.x, box.y, box.w, box.h, placed},
                                  target.clipped)));
        state.canvas.draw_image(picture->image, canvas::compose(placed, to_box), alpha,
                                canvas::Sampling::Bicubic);
    }
    // The border goes first, so the revision mark is drawn over it.
    TDX_TRY_VOID(paint_image_border(state.canvas, state.budget, image.metadata.border.operator->(),
                                    box, placed, alpha));
    return paint_revision_overlay(state.canvas, state.budget, image.metadata.revision.operator->(),
                                  box, placed, alpha);
}

}  // namespace docx_raster
