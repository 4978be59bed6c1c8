/*
 * Paints text runs and pre-shaped glyph runs. paint_text_run refuses effects it cannot draw,
 * resolves the run's CSS font and builds its box, transform and colour. Leader runs go to
 * paint_leader_glyphs; otherwise the run charges its characters, upper-cases itself if needed, and
 * passes to paint_shaped_text. That function splits the text by face, shapes each segment, and
 * paints glyph by glyph while advancing a pen with letter and word spacing. paint_glyph_run skips
 * shaping and paints the given glyphs at their own positions, taking its transform box from their
 * extents.
 */
#include "docx_raster/paint/text_run_paint.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "docx_raster/fonts/font_refusal.hpp"
#include "docx_raster/paint/leader_paint.hpp"
#include "docx_raster/paint/paint_color.hpp"
#include "docx_raster/paint/raster_number.hpp"
#include "ooxml_text/fonts/face_segments.hpp"
#include "platform/core/expected.hpp"
#include "platform/core/utf8.hpp"
#include "platform/unicode/case_mapping.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;
using docx_layout::GlyphRunPrimitive;
using docx_layout::TextRunPrimitive;

namespace {

// Produces, for example, "unsupported text field: textShadow".
std::unexpected<RasterError> unsupported(std::string_view kind, std::string_view field) {
    return std::unexpected(RasterError::refusal("unsupported {} field: {}", kind, field));
}

// Everything paint_shaped_text needs, already converted to raster floats. `text` is a view, so its
// owner must outlive the call.
struct ShapedTextRequest {
    std::string_view text;
    std::string_view face_key;
    float pen_x = 0.0f;
    float baseline = 0.0f;
    float size = 0.0f;
    float letter_spacing = 0.0f;
    float word_spacing = 0.0f;
    bool rtl = false;
    std::optional<std::string_view> language;
    canvas::Rgba color;
    canvas::Transform transform;
};

// Shapes the text face by face along its chain and paints each glyph; the
// two glyph charges together count, per segment, the larger of its
// characters and its glyphs.
std::expected<void, RasterError> paint_shaped_text(TextPaintContext& context,
                                                   const ShapedTextRequest& request) {
    const auto& fonts = context.resources.fonts;
    const auto chain = TDX_TRY(font_chain(context.resources.faces, request.face_key));
    // Each segment is a byte range of the text with the face that covers it.
    const std::vector<ooxml_text::FaceSegment> segments = ooxml_text::split_by_face(fonts, chain, request.text);
    std::vector<std::size_t> order(segments.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // For right-to-left text the segments are visited in reverse, so the pen still advances left
    // to right while each segment is shaped right to left.
    if (request.rtl) std::reverse(order.begin(), order.end());
    const auto direction = request.rtl ? ooxml_text::TextDirection::RightToLeft
                                       : ooxml_text::TextDirection::LeftToRight;
    float pen = request.pen_x;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const ooxml_text::FaceSegment& segment = segments[order[k]];
        const std::string_view text =
            request.text.substr(segment.start, segment.end - segment.start);
        const auto glyphs = TDX_TRY_MAP(
            fonts.shape_text(segment.font, text, request.size, {}, direction, request.language),
            font_refusal);
        const std::uint64_t characters = character_count(text);
        // paint_text_run has already charged one glyph per character, so only glyphs beyond that
        // are charged here: 3 characters shaped into 5 glyphs charge 2 more.
        const std::uint64_t excess = glyphs.size() > characters ? glyphs.size() - characters : 0;
        TDX_TRY_VOID(context.state.budget.count_glyphs(excess));
        const bool last_segment = k + 1 == order.size();
        for (std::size_t j = 0; j < glyphs.size(); ++j) {
            const ooxml_text::ShapedGlyph& glyph = glyphs[j];
            const float x = pen + glyph.x_offset;
            // The y offset is subtracted because shaping offsets grow upwards and pages downwards.
            const float y = request.baseline - glyph.y_offset;
            TDX_TRY_VOID(paint_glyph(context, segment.font, glyph.glyph_id, x, y, request.size,
                                     request.color, request.transform));
            pen += glyph.x_advance;
            const bool last_glyph = j + 1 == glyphs.size();
            // Spacing is added only after the last glyph of a cluster, so a base letter and its
            // combining mark share one letter spacing.
            if (!last_glyph && glyphs[j + 1].cluster == glyph.cluster) continue;
            // The cluster is a byte offset into the segment's text; word spacing follows a cluster
            // that starts with a space.
            if (glyph.cluster < text.size() && text[glyph.cluster] == ' ')
                pen += request.word_spacing;
            // Letter spacing follows every cluster except the run's very last: "ab" with spacing 2
            // adds 2 once.
            if (!(last_segment && last_glyph)) pen += request.letter_spacing;
        }
    }
    return {};
}

}  // namespace

std::expected<void, RasterError> paint_text_run(TextPaintContext& context,
                                                const TextRunPrimitive& run) {
    constexpr std::string_view KIND = "text";
    // These refusals come before the empty-text return, so an empty run with a shadow is still
    // refused.
    if (run.text_shadow) return unsupported(KIND, "textShadow");
    if (run.text_outline) return unsupported(KIND, "textOutline");
    if (run.emphasis_mark) return unsupported(KIND, "emphasisMark");
    if (run.text_effect) return unsupported(KIND, "textEffect");
    if (run.metadata.modern_effects) return unsupported(KIND, "modernEffects");
    if (run.text.empty()) return {};

    const auto font = TDX_TRY(context.state.css_fonts.resolve(run.font));
    // Small caps are refused whether the run or the resolved font asks for them.
    if (run.small_caps || font->small_caps) return unsupported(KIND, "smallCaps");

    const float x = TDX_TRY(raster_float(run.x));
    const float baseline = TDX_TRY(raster_float(run.baseline_y));
    const float width = TDX_TRY(raster_float(run.width));
    const float size = font->size;
    // The box reaches 0.8 × size above the baseline and is 1.2 × size tall: size 10 at baseline
    // 100 gives top 92 and height 12. A negative width counts as 0.
    const TextBox box{x, baseline - 0.8f * size, std::max(width, 0.0f), 1.2f * size};
    const canvas::Transform transform =
        TDX_TRY(text_transform(box, run.rotation_deg, run.horizontal_scale));
    const canvas::Rgba color = TDX_TRY(color_with_alpha(run.color, context.alpha));

    const auto& leader = run.metadata.leader_glyphs;
    // Leader painting is used only for a nonzero count and a non-empty glyph; otherwise the run is
    // drawn as plain text.
    if (leader && leader->count.value_or(0) != 0 && leader->glyph && !leader->glyph->empty())
        return paint_leader_glyphs(context, run, *leader, *font, color, transform);

    const std::uint64_t characters =
        run.all_caps ? platform::unicode::upper_case_count(run.text) : character_count(run.text);
    TDX_TRY_VOID(context.state.budget.count_glyphs(characters));
    // request.text may view this string, so it must live until paint_shaped_text returns.
    const std::string upper = run.all_caps ? platform::unicode::upper_case(run.text) : std::string();

    ShapedTextRequest request;
    request.text = run.all_caps ? std::string_view(upper) : std::string_view(run.text);
    request.face_key = font->face_key;
    request.pen_x = TDX_TRY(raster_float(run.x));
    request.baseline = TDX_TRY(raster_float(run.baseline_y));
    request.size = size;
    request.letter_spacing = TDX_TRY(raster_float(run.letter_spacing, 0.0f));
    request.word_spacing = TDX_TRY(raster_float(run.word_spacing, 0.0f));
    request.rtl = run.rtl.value_or(false);
    if (run.metadata.lang) request.language = std::string_view(*run.metadata.lang);
    request.color = color;
    request.transform = transform;
    return paint_shaped_text(context, request);
}

std::expected<void, RasterError> paint_glyph_run(TextPaintContext& context,
                                                 const GlyphRunPrimitive& run) {
    constexpr std::string_view KIND = "glyphRun";
    if (run.all_caps) return unsupported(KIND, "allCaps");
    if (run.small_caps) return unsupported(KIND, "smallCaps");
    if (run.text_shadow) return unsupported(KIND, "textShadow");
    if (run.text_outline) return unsupported(KIND, "textOutline");
    if (run.emphasis_mark) return unsupported(KIND, "emphasisMark");
    if (run.text_effect) return unsupported(KIND, "textEffect");
    if (run.metadata.modern_effects) return unsupported(KIND, "modernEffects");
    if (run.metadata.leader_glyphs) return unsupported(KIND, "leaderGlyphs");
    // Charged before the empty test; an empty run charges 0 and paints nothing.
    TDX_TRY_VOID(context.state.budget.count_glyphs(run.glyphs.size()));
    if (run.glyphs.empty()) return {};
    // The double size must fit in a float, so the cast below stays finite.
    if (!(std::isfinite(run.size) && run.size > 0.0 && run.size <= FLT_MAX))
        return std::unexpected(RasterError::refusal("glyph run size must be finite and positive"));
    const auto size = static_cast<float>(run.size);

    // The box spans the glyphs' extent: x 10 with advance 5 and x 15 with advance 5 give left 10
    // and right 20.
    float left = INFINITY;
    float right = -INFINITY;
    for (const auto& glyph : run.glyphs) {
        const auto x = static_cast<float>(glyph.x);
        if (!std::isfinite(x))
            return std::unexpected(
                RasterError::refusal("glyph x is outside the raster coordinate range"));
        const auto advance = static_cast<float>(glyph.advance);
        if (!std::isfinite(advance))
            return std::unexpected(
                RasterError::refusal("glyph advance is outside the raster coordinate range"));
        left = std::min(left, x);
        right = std::max(right, x + advance);
    }
    // The first glyph's y alone places the box for the whole run.
    const auto first_y = static_cast<float>(run.glyphs.front().y);
    if (!std::isfinite(first_y))
        return std::unexpected(
            RasterError::refusal("glyph y is outside the raster coordinate range"));
    const TextBox box{left, first_y - 0.8f * size, std::max(right - left, 0.0f), 1.2f * size};
    const canvas::Transform transform =
        TDX_TRY(text_transform(box, run.rotation_deg, run.horizontal_scale));
    const canvas::Rgba color = TDX_TRY(color_with_alpha(run.color, context.alpha));
    // Each glyph is drawn at its own x and y; paint_glyph refuses any y that falls outside float
    // range.
    for (const auto& glyph : run.glyphs)
        TDX_TRY_VOID(
            paint_glyph(context, run.font_id, glyph.id, glyph.x, glyph.y, size, color, transform));
    return {};
}

}  // namespace docx_raster
