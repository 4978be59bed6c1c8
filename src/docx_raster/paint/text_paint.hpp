#pragma once
// What text and glyph-run painting share: the context the primitive painter
// hands over, the band a run's paint clip cuts out of the target, the
// transform of a run's rotation and horizontal scale, and the fill of one
// glyph outline.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "docx_layout/display_list/clip_rect.hpp"
#include "docx_layout/display_list/display_number.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/paint_state.hpp"
#include "platform/canvas/canvas.hpp"
#include "platform/canvas/transform.hpp"

namespace docx_raster {

struct TextPaintContext {
    const PaintResources& resources;
    PageRenderState& state;
    PaintTarget target;
    float alpha = 1.0f;
};

// The horizontal band a run's paint clip leaves of the target, over the
// target's whole height, in page pixels; none without a paint clip. The
// mask a band stands for is charged as if it covered the target.
std::expected<std::optional<platform::canvas::RectF>, RasterError> text_paint_band(
    TextPaintContext& context, const std::optional<docx_layout::ClipRect>& paint_clip);

// The reference box of a run's rotation and horizontal scale.
struct TextBox {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Rotation in degrees turns clockwise about the box's centre; horizontal
// scale in percent stretches about the box's left edge at mid height,
// before the rotation.
std::expected<platform::canvas::Transform, RasterError> text_transform(
    const TextBox& box, const std::optional<docx_layout::DisplayNumber>& rotation,
    const std::optional<docx_layout::DisplayNumber>& horizontal_scale);

// Characters of a text as the glyph budget counts them: Unicode scalars.
std::uint64_t character_count(std::string_view text);

// Fills one glyph of `font` with its origin at (x, y) in text space.
std::expected<void, RasterError> paint_glyph(TextPaintContext& context, ooxml_text::FontId font,
                                             std::uint32_t glyph_id, double x, double y, float size,
                                             const platform::canvas::Rgba& color,
                                             const platform::canvas::Transform& transform);

}  // namespace docx_raster
