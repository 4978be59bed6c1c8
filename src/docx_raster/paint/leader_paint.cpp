/*
 * Paints a tab leader row. paint_leader_glyphs reads the leader's position, size, face, colour and
 * direction, charges the budget for count copies of its characters, and calls shape_leader_glyph
 * once. It then paints count copies through paint_leader_copy, one advance apart from the start.
 * shape_leader_glyph shapes the text with the given font id, or face by face along the face key's
 * chain. It charges count times the glyphs beyond the characters. Every copy reuses the one
 * LeaderShape.
 */
#include "docx_raster/paint/leader_paint.hpp"

#include <algorithm>

#include "docx_raster/fonts/face_selection.hpp"
#include "docx_raster/fonts/font_refusal.hpp"
#include "docx_raster/paint/paint_color.hpp"
#include "docx_raster/paint/raster_number.hpp"
#include "ooxml_text/fonts/face_key.hpp"
#include "ooxml_text/fonts/face_segments.hpp"
#include "platform/core/expected.hpp"
#include "platform/core/saturating.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;

namespace {

// Shapes one stretch of text with one font, left to right or right to left; a refusal from the
// font store is turned into a RasterError through font_refusal.
std::expected<std::vector<ooxml_text::ShapedGlyph>, RasterError> shape_face_segment(
    const ooxml_text::FontStore& fonts, std::string_view text, ooxml_text::FontId font, float size,
    bool rtl) {
    return TDX_TRY_MAP(fonts.shape_text(font, text, size, {},
                                        rtl ? ooxml_text::TextDirection::RightToLeft
                                            : ooxml_text::TextDirection::LeftToRight,
                                        std::nullopt),
                       font_refusal);
}

// E.g. 3 glyphs for 2 characters give 1; fewer glyphs than characters give 0 rather than wrapping.
std::uint64_t excess_glyphs(std::size_t glyphs, std::string_view text) {
    const std::uint64_t characters = character_count(text);
    return glyphs > characters ? glyphs - characters : 0;
}

// The pen runs across all runs, moved only by each glyph's x_advance, so the runs sit end to end;
// the offsets shift one glyph without moving the pen.
std::expected<void, RasterError> paint_leader_copy(TextPaintContext& context,
                                                   const LeaderShape& shape, float pen,
                                                   float baseline, const canvas::Rgba& color,
                                                   const canvas::Transform& transform) {
    for (const LeaderShape::Run& run : shape.runs)
        for (const ooxml_text::ShapedGlyph& glyph : run.glyphs) {
            TDX_TRY_VOID(paint_glyph(context, run.font, glyph.glyph_id, pen + glyph.x_offset,
                                     baseline - glyph.y_offset, shape.size, color, transform));
            pen += glyph.x_advance;
        }
    return {};
}

}  // namespace

std::expected<LeaderShape, RasterError> shape_leader_glyph(const PaintResources& resources,
                                                           RenderBudget& budget,
                                                           const LeaderShapeRequest& request) {
    LeaderShape shape;
    shape.size = request.size;
    // Summed over all segments with saturation, so a huge count cannot wrap.
    std::uint64_t excess = 0;
    if (request.font_id) {
        auto glyphs = TDX_TRY(shape_face_segment(resources.fonts, request.glyph, *request.font_id,
                                                 request.size, request.rtl));
        excess = excess_glyphs(glyphs.size(), request.glyph);
        shape.runs.push_back({*request.font_id, std::move(glyphs)});
    } else {
        const auto chain = TDX_TRY(font_chain(resources.faces, request.face_key));
        for (const ooxml_text::FaceSegment& segment : ooxml_text::split_by_face(resources.fonts, chain, request.glyph)) {
            const std::string_view text =
                request.glyph.substr(segment.start, segment.end - segment.start);
            auto glyphs = TDX_TRY(
                shape_face_segment(resources.fonts, text, segment.font, request.size, request.rtl));
            excess = platform::saturating_add(excess, excess_glyphs(glyphs.size(), text));
            shape.runs.push_back({segment.font, std::move(glyphs)});
        }
        // Only the chain path can have several runs; reversing them for right to left puts the
        // last segment first in painting order.
        if (request.rtl) std::reverse(shape.runs.begin(), shape.runs.end());
    }
    // The characters were charged by the caller, so with this the budget sees count × (characters
    // + excess) glyphs.
    TDX_TRY_VOID(budget.count_glyphs(platform::saturating_mul(request.count, excess)));
    return shape;
}

std::expected<void, RasterError> paint_leader_glyphs(TextPaintContext& context,
                                                     const docx_layout::TextRunPrimitive& run,
                                                     const docx_layout::LeaderGlyphMetadata& leader,
                                                     const CssFont& font,
                                                     const canvas::Rgba& run_color,
                                                     const canvas::Transform& transform) {
    // A missing count paints no copies, yet the glyph text is still required below.
    const std::uint64_t count = leader.count.value_or(0);
    if (!leader.glyph) return std::unexpected(RasterError::refusal("leader glyph is missing"));
    const std::string_view glyph = *leader.glyph;
    // Charged before the advance is checked, so a row that paints nothing is still counted.
    TDX_TRY_VOID(
        context.state.budget.count_glyphs(platform::saturating_mul(count, character_count(glyph))));
    if (!leader.advance) return {};
    const float advance = TDX_TRY(raster_float(*leader.advance));
    if (!(advance > 0.0f)) return {};
    // The leader's own x and baseline override the run's.
    const float start = leader.x ? TDX_TRY(raster_float(*leader.x)) : TDX_TRY(raster_float(run.x));
    const float baseline = leader.baseline_y ? TDX_TRY(raster_float(*leader.baseline_y))
                                             : TDX_TRY(raster_float(run.baseline_y));
    float size = font.size;
    if (leader.size) {
        size = TDX_TRY(raster_float(*leader.size));
        // A leader size that is zero, negative or NaN is refused; a missing size keeps the run
        // font's size.
        if (!(size > 0.0f))
            return std::unexpected(RasterError::refusal("leader glyph size must be positive"));
    }
    // A leader font keeps the run's bold and italic in its face key.
    const std::string face_key =
        leader.font ? ooxml_text::make_face_key(*leader.font, font.bold, font.italic)
                    : font.face_key;
    // A leader colour takes the context alpha here; the run colour is passed in already carrying
    // it.
    const canvas::Rgba color =
        leader.color ? TDX_TRY(color_with_alpha(*leader.color, context.alpha)) : run_color;
    const bool rtl = leader.rtl.value_or(false);

    const LeaderShape shape = TDX_TRY(shape_leader_glyph(
        context.resources, context.state.budget,
        {glyph, face_key, rtl, count,
         leader.font_id ? std::optional<ooxml_text::FontId>(*leader.font_id) : std::nullopt,
         size}));
    // The copies stand where they stand whatever the direction; right to
    // left only paints them from the far end.
    for (std::uint64_t k = 0; k < count; ++k) {
        // E.g. count 3 right to left gives i = 2, 1, 0: copies at start + 2·advance, start +
        // advance, start.
        const std::uint64_t i = rtl ? count - 1 - k : k;
        TDX_TRY_VOID(paint_leader_copy(context, shape, start + static_cast<float>(i) * advance,
                                       baseline, color, transform));
    }
    return {};
}

}  // namespace docx_raster
