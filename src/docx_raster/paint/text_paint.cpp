/*
 * Helpers shared by text and glyph-run painting. text_paint_band charges a text mask the size of
 * the whole target, then clips the paint clip's horizontal extent to the target and returns it in
 * page pixels. text_transform composes a run's rotation and horizontal scale about its reference
 * box. character_count counts Unicode scalars the way the glyph budget does. paint_glyph takes an
 * outline from the glyph cache and fills it, scaled and flipped into page space, under the run's
 * transform.
 */
#include "docx_raster/paint/text_paint.hpp"

#include <algorithm>
#include <cmath>

#include "docx_raster/paint/raster_number.hpp"
#include "platform/core/expected.hpp"
#include "platform/core/utf8.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;

std::expected<std::optional<canvas::RectF>, RasterError> text_paint_band(
    TextPaintContext& context, const std::optional<docx_layout::ClipRect>& paint_clip) {
    if (!paint_clip) return std::nullopt;
    const PaintTarget& target = context.target;
    // The mask is charged at the full target area plus the crop masks, whatever the band's width:
    // a 100×50 target with no crop masks needs 5000. Widening to uint64 before multiplying keeps
    // the product from wrapping.
    const std::uint64_t needed =
        std::uint64_t{target.width} * target.height + context.state.crop_masks.total_bytes();
    // Charged before the clip is read, so an exhausted budget refuses even a clip that would cut
    // nothing.
    TDX_TRY_VOID(context.state.budget.charge_high_water(&RenderBudget::text_mask_bytes, needed));
    const float x = TDX_TRY(raster_float(paint_clip->x, 0.0f));
    const float w = TDX_TRY(raster_float(paint_clip->w, 0.0f));
    // In the target's own pixels, as the band is defined; then on the page.
    const double width = target.width;
    const double tx = -static_cast<double>(target.x);
    // With target.x 100 and width 200, a clip at x 150, w 80 gives lo 50 and hi 130, which is page
    // 150 to 230. A negative w counts as 0, so hi equals lo.
    const double lo = std::clamp(tx + x, 0.0, width);
    const double hi = std::clamp(tx + x + std::max(w, 0.0f), 0.0, width);
    // The negated test also sends NaN bounds to the empty band.
    if (!(hi > lo)) return canvas::RectF{};  // an empty band: nothing shows
    const float left = static_cast<float>(lo);
    const float right = left + static_cast<float>(hi - lo);
    if (!std::isfinite(right) || right < left)
        return std::unexpected(RasterError::refusal("invalid text paint clip rectangle"));
    const auto ox = static_cast<float>(target.x);
    const auto oy = static_cast<float>(target.y);
    // Adding the target's origin moves the band back to page pixels, spanning target.y to target.y
    // + height.
    return canvas::RectF{left + ox, oy, right + ox, oy + static_cast<float>(target.height)};
}

std::expected<canvas::Transform, RasterError> text_transform(
    const TextBox& box, const std::optional<docx_layout::DisplayNumber>& rotation,
    const std::optional<docx_layout::DisplayNumber>& horizontal_scale) {
    canvas::Transform transform;
    if (rotation) {
        const float degrees = TDX_TRY(raster_float(*rotation));
        // Degrees become radians: 90 gives about 1.5708, about the box's centre.
        transform = canvas::rotate_about(
            degrees * 0.017453292f, {box.left + 0.5f * box.width, box.top + 0.5f * box.height});
    }
    if (horizontal_scale) {
        // Percent becomes a factor: 150 gives 1.5. Zero, negative and NaN values are refused.
        const float s = TDX_TRY(raster_float(*horizontal_scale)) / 100.0f;
        if (!(s > 0.0f))
            return std::unexpected(RasterError::refusal("horizontalScale must be positive"));
        transform = canvas::compose(
            transform, canvas::scale_about(s, 1.0f, {box.left, box.top + 0.5f * box.height}));
    }
    return transform;
}

std::uint64_t character_count(std::string_view text) {
    std::uint64_t count = 0;
    // next_scalar advances pos by one scalar each step, so "héllo" in 6 bytes counts 5.
    for (std::size_t pos = 0; pos < text.size(); ++count) platform::next_scalar(text, pos);
    return count;
}

std::expected<void, RasterError> paint_glyph(TextPaintContext& context, ooxml_text::FontId font,
                                             std::uint32_t glyph_id, double x, double y, float size,
                                             const canvas::Rgba& color,
                                             const canvas::Transform& transform) {
    const GlyphOutline* outline =
        TDX_TRY(context.state.glyph_outlines.outline(context.resources.fonts, font, glyph_id));
    // A null outline paints nothing and still succeeds.
    if (outline == nullptr) return {};
    // Font units become pixels: size 12 at 1000 units per em gives 0.012.
    const float scale = size / outline->units_per_em;
    const auto gx = static_cast<float>(x);
    if (!std::isfinite(gx))
        return std::unexpected(
            RasterError::refusal("glyph x is outside the raster coordinate range"));
    const auto gy = static_cast<float>(y);
    if (!std::isfinite(gy))
        return std::unexpected(
            RasterError::refusal("glyph y is outside the raster coordinate range"));
    // Fonts grow upwards, pages downwards.
    const canvas::Transform glyph{scale, 0.0f, 0.0f, -scale, gx, gy};
    // The glyph matrix applies first, then the run's rotation and scale.
    context.state.canvas.fill_path(outline->path, color, canvas::compose(transform, glyph));
    return {};
}

}  // namespace docx_raster
