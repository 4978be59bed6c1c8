/*
 * Paints one display-list primitive. paint_primitive visits the primitive's kind and passes it to
 * paint_kind, which refuses metadata the kind cannot paint and multiplies the kind's, metadata's
 * and clip group's opacities into one alpha. It then calls draw_primitive, either with the whole
 * page as the target or, when the clip group has a clip rectangle, clipped to that rectangle
 * intersected with the page. Clipped painting shares the page's one clip layer in PageRenderState.
 * fit_clip_layer resizes that layer and charges it to the render budget only when the clip
 * rectangle differs from the last one. draw_primitive then routes each kind to its own painter.
 */
#include "docx_raster/paint/primitive_paint.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "docx_raster/paint/border_line.hpp"
#include "docx_raster/paint/decoration_paint.hpp"
#include "docx_raster/paint/image_paint.hpp"
#include "docx_raster/paint/paint_color.hpp"
#include "docx_raster/paint/raster_number.hpp"
#include "docx_raster/paint/shape_paint.hpp"
#include "docx_raster/paint/text_run_paint.hpp"
#include "platform/core/expected.hpp"
#include "platform/core/saturating.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;
namespace dl = docx_layout;

namespace {

// Wraps the message as an unexpected refusal, so each check in validate can return it directly.
std::unexpected<RasterError> refuse(std::string_view message) {
    return std::unexpected(RasterError::refusal_text(std::string(message)));
}

// Metadata a kind does not paint is refused, in a fixed order, so the same
// primitive always reports the same field.
template <class Kind>
std::expected<void, RasterError> validate(const Kind&, const dl::PrimitiveMetadata& m) {
    // These flags are compile-time constants, so each instantiation keeps only the checks that
    // apply to its kind.
    constexpr bool image = std::is_same_v<Kind, dl::ImagePrimitive>;
    constexpr bool shape = std::is_same_v<Kind, dl::ShapePrimitive>;
    constexpr bool text = std::is_same_v<Kind, dl::TextRunPrimitive>;
    constexpr bool glyph_run = std::is_same_v<Kind, dl::GlyphRunPrimitive>;
    // A flip counts only when it is set to true; a content frame or border counts whenever it is
    // present.
    if (!image &&
        (m.flip_h.value_or(false) || m.flip_v.value_or(false) || m.content_frame || m.border))
        return refuse("image visual fields are attached to a non-image primitive");
    if (!shape && (m.fill_paint || m.stroke_paint || m.effect_extent || m.drawing_scene ||
                   m.text_body_properties))
        return refuse("shape visual fields are attached to a non-shape primitive");
    // Only images and shapes may carry effects.
    if (!image && !shape && !m.effects.empty())
        return refuse("effects are attached to an unsupported primitive");
    if (!std::is_same_v<Kind, dl::DecorationPrimitive> && m.style)
        return refuse("decoration style is attached to a non-decoration primitive");
    constexpr const char* LEADERS = "leaderGlyphs are attached to a non-text primitive";
    constexpr const char* FALLBACK = "fallbackFont is attached to a non-glyph primitive";
    // A text run may carry leader glyphs but not a fallback font, and a glyph run may carry a
    // fallback font but not leader glyphs.
    if (text && m.fallback_font) return refuse(FALLBACK);
    if (glyph_run && m.leader_glyphs) return refuse(LEADERS);
    // Every other kind refuses all three text-only fields, checked in this order so the reported
    // field is always the same.
    if (!text && !glyph_run) {
        if (m.leader_glyphs) return refuse(LEADERS);
        if (m.modern_effects) return refuse("modernEffects are attached to a non-text primitive");
        if (m.fallback_font) return refuse(FALLBACK);
    }
    return {};
}

// Its inputs come through raster_float or are literals, so they are finite before clamping.
float clamp_unit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

template <class Kind>
std::expected<float, RasterError> kind_alpha(const Kind& kind) {
    // A kind with a hidden flag uses its explicit opacity when one is given; otherwise a hidden
    // primitive draws at 0.4 and a visible one at 1.
    if constexpr (requires { kind.hidden; }) {
        if (kind.opacity) return raster_float(*kind.opacity);
        return kind.hidden ? 0.4f : 1.0f;
    } else if constexpr (requires { kind.opacity; }) {
        // A kind with an opacity but no hidden flag falls back to 1 when the opacity is absent; a
        // kind with neither is fully opaque.
        return raster_float(kind.opacity, 1.0f);
    } else {
        return 1.0f;
    }
}

template <class Kind>
std::expected<float, RasterError> primitive_alpha(const Kind& kind) {
    const float own = TDX_TRY(kind_alpha(kind));
    const float meta = TDX_TRY(raster_float(kind.metadata.opacity, 1.0f));
    float group = 1.0f;
    if (const auto& clip_group = kind.metadata.clip_group; clip_group && clip_group->opacity)
        group = TDX_TRY(raster_float(*clip_group->opacity));
    // Each factor is clamped on its own before multiplying. For example, a hidden kind (0.4) with
    // metadata opacity 0.5 and no group opacity gives 0.2. A kind opacity of 2 with metadata 0.5
    // gives 0.5, not 1.
    return clamp_unit(own) * clamp_unit(meta) * clamp_unit(group);
}

std::expected<void, RasterError> paint_rect(const dl::RectPrimitive& rect, PageRenderState& state,
                                            float alpha) {
    const float w = TDX_TRY(raster_float(rect.w));
    const float h = TDX_TRY(raster_float(rect.h));
    // Width and height are checked before the position is read, so a negative size is refused even
    // when x or y would fail too.
    if (w < 0.0f || h < 0.0f) return refuse("rectangle dimensions must be non-negative");
    const float x = TDX_TRY(raster_float(rect.x));
    const float y = TDX_TRY(raster_float(rect.y));
    const float right = x + w;
    const float bottom = y + h;
    // The inputs are finite, but their float sums can still overflow, for example x = 3e38 with w
    // = 3e38 gives an infinite right edge.
    if (!std::isfinite(right) || !std::isfinite(bottom)) return refuse("invalid rectangle");
    const canvas::Rgba color = TDX_TRY(color_with_alpha(rect.fill, alpha));
    state.canvas.fill_rect({x, y, right, bottom}, color, {});
    return {};
}

std::expected<void, RasterError> paint_line(const dl::LinePrimitive& line, PageRenderState& state,
                                            float alpha) {
    const float x1 = TDX_TRY(raster_float(line.x1));
    const float y1 = TDX_TRY(raster_float(line.y1));
    const float x2 = TDX_TRY(raster_float(line.x2));
    const float y2 = TDX_TRY(raster_float(line.y2));
    const float width = TDX_TRY(raster_float(line.stroke_width));
    std::optional<std::vector<float>> dash;
    if (line.dash) {
        dash.emplace();
        dash->reserve(line.dash->size());
        // Each dash length goes through raster_float, so one non-finite length fails the whole
        // line.
        for (const dl::DisplayNumber& length : *line.dash)
            dash->push_back(TDX_TRY(raster_float(length)));
    }
    // The stroke width is raised to at least 0.5, so a zero or negative width still draws a
    // hairline. The style defaults to Solid.
    BorderLine request{{x1, y1},
                       {x2, y2},
                       line.color,
                       line.border_style.value_or(dl::BorderLineStyle::Solid),
                       std::max(width, 0.5f),
                       alpha,
                       std::nullopt,
                       std::nullopt,
                       {}};
    if (line.secondary_color) request.secondary_color = *line.secondary_color;
    // The span points into `dash`, which stays alive until paint_border_line returns.
    if (dash) request.custom_dash = std::span<const float>(*dash);
    return paint_border_line(state.canvas, state.budget, request);
}

// The painter, branching on the kind; the target is where clipped
// primitives' layer lies.
std::expected<void, RasterError> draw_primitive(const dl::PrimitiveKind& kind,
                                                const PaintScope& scope,
                                                const PaintResources& resources,
                                                PageRenderState& state, const PaintTarget& target,
                                                float alpha) {
    return std::visit(
        [&](const auto& k) -> std::expected<void, RasterError> {
            using Kind = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<Kind, dl::TextRunPrimitive> ||
                          std::is_same_v<Kind, dl::GlyphRunPrimitive>) {
                // Text kinds share one context. When text_paint_band yields a band, the ClipScope
                // held in `clip` keeps the canvas clipped to it until the painter returns.
                TextPaintContext context{resources, state, target, alpha};
                const auto band = TDX_TRY(text_paint_band(context, k.paint_clip));
                std::optional<canvas::Canvas::ClipScope> clip;
                if (band) clip.emplace(state.canvas.clip_to(*band));
                if constexpr (std::is_same_v<Kind, dl::TextRunPrimitive>)
                    return paint_text_run(context, k);
                else
                    return paint_glyph_run(context, k);
            } else if constexpr (std::is_same_v<Kind, dl::RectPrimitive>) {
                return paint_rect(k, state, alpha);
            } else if constexpr (std::is_same_v<Kind, dl::LinePrimitive>) {
                return paint_line(k, state, alpha);
            } else if constexpr (std::is_same_v<Kind, dl::ImagePrimitive>) {
                return paint_image(k, scope, resources, state, target, alpha);
            } else if constexpr (std::is_same_v<Kind, dl::ShapePrimitive>) {
                // Shapes and decorations get a default-constructed base transform.
                return paint_shape(state.canvas, state.budget, k, {}, alpha);
            } else {
                // Every kind not matched above goes to the decoration painter.
                return paint_decoration(state.canvas, state.budget, k, {}, alpha);
            }
        },
        kind);
}

// Saturates instead of overflowing, so coordinates far outside the int32 range become its limits.
std::int32_t saturating_int(float value) {
    return platform::saturate_from_float<std::int32_t>(value);
}

// The page's clip layer sized for the rectangle as a layer would be: reused
// when large enough and not over four times too large, grown to the union
// otherwise, each new allocation charged as a high-water mark of five bytes
// a pixel.
std::expected<void, RasterError> fit_clip_layer(PageRenderState& state, const canvas::RectF& rect) {
    // The pixel box runs from the floor of left and top to the ceiling of right and bottom. The
    // differences are taken in 64 bits and floored at zero. For example, left 10.5 and right 20.2
    // give x0 = 10 and width 21 - 10 = 11.
    const std::int32_t x0 = saturating_int(std::floor(rect.left));
    const std::int32_t y0 = saturating_int(std::floor(rect.top));
    const auto width = static_cast<std::uint32_t>(
        std::max<std::int64_t>(0, std::int64_t{saturating_int(std::ceil(rect.right))} - x0));
    const auto height = static_cast<std::uint32_t>(
        std::max<std::int64_t>(0, std::int64_t{saturating_int(std::ceil(rect.bottom))} - y0));
    std::optional<std::pair<std::uint32_t, std::uint32_t>> allocate;
    if (!state.clip_layer) {
        allocate = {width, height};
    } else {
        const ClipLayer& layer = *state.clip_layer;
        const bool fits = layer.width >= width && layer.height >= height;
        // A fitting layer more than four times the needed area is shrunk. For example, a 100x100
        // layer (10000) for a 40x40 rectangle (4×1600 = 6400) is reallocated, while a 60x60
        // rectangle (4×3600 = 14400) keeps it.
        if (fits && std::uint64_t{layer.width} * layer.height > 4 * std::uint64_t{width} * height)
            allocate = {width, height};
        else if (!fits)
            allocate = {std::max(layer.width, width), std::max(layer.height, height)};
    }
    if (allocate) {
        // charge_high_water charges only growth past the largest size already charged, so
        // shrinking, and growing back up to that mark, costs nothing.
        const std::uint64_t bytes = 5 * std::uint64_t{allocate->first} * allocate->second;
        // A refused charge returns before the layer is created or resized, so the previous layer
        // stays as it was.
        TDX_TRY_VOID(state.budget.charge_high_water(&RenderBudget::clip_layer_bytes, bytes));
        if (!state.clip_layer) state.clip_layer.emplace();
        state.clip_layer->width = allocate->first;
        state.clip_layer->height = allocate->second;
    }
    // The origin and last rectangle are updated on every call, even when the allocation is reused.
    state.clip_layer->origin_x = x0;
    state.clip_layer->origin_y = y0;
    state.clip_layer->last_rect = rect;
    return {};
}

template <class Kind>
std::expected<void, RasterError> paint_kind(const Kind& kind, const dl::PrimitiveKind& any,
                                            const PaintScope& scope,
                                            const PaintResources& resources,
                                            PageRenderState& state) {
    // Metadata is validated before any alpha is read or anything is drawn, so a refused primitive
    // paints nothing.
    TDX_TRY_VOID(validate(kind, kind.metadata));
    const float alpha = TDX_TRY(primitive_alpha(kind));
    const auto& group = kind.metadata.clip_group;
    const PaintTarget page{0, 0, state.page_width, state.page_height, false};
    // With no clip group or no clip rectangle, the primitive draws straight onto the page-sized
    // target, whose last field is false.
    if (!group || !group->clip) return draw_primitive(any, scope, resources, state, page, alpha);

    const dl::ClipRect& clip = *group->clip;
    // Missing clip values default to 0.
    const float x = TDX_TRY(raster_float(clip.x, 0.0f));
    const float y = TDX_TRY(raster_float(clip.y, 0.0f));
    const float w = TDX_TRY(raster_float(clip.w, 0.0f));
    const float h = TDX_TRY(raster_float(clip.h, 0.0f));
    // The clip is intersected with the page, and a negative width or height counts as 0.
    const float left = std::max(x, 0.0f);
    const float top = std::max(y, 0.0f);
    const float right = std::min(x + std::max(w, 0.0f), static_cast<float>(state.page_width));
    const float bottom = std::min(y + std::max(h, 0.0f), static_cast<float>(state.page_height));
    // An empty or non-finite clip paints nothing and still succeeds. For example, x = -10 with w =
    // 5 gives left 0 and right -5.
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
        !std::isfinite(bottom) || left >= right || top >= bottom)
        return {};
    const canvas::RectF rect{left, top, right, bottom};
    // The layer is refit only when the clip rectangle changes, so consecutive primitives in the
    // same clip reuse it without a new charge.
    if (!state.clip_layer || state.clip_layer->last_rect != rect)
        TDX_TRY_VOID(fit_clip_layer(state, rect));
    const ClipLayer& layer = *state.clip_layer;
    // `clipped` keeps the canvas clipped until draw_primitive returns. The target describes the
    // layer's pixel box and is marked true.
    auto clipped = state.canvas.clip_to(rect);
    return draw_primitive(any, scope, resources, state,
                          {layer.origin_x, layer.origin_y, layer.width, layer.height, true}, alpha);
}

}  // namespace

// Passes both the concrete kind, for validation and alpha, and the whole variant, which
// draw_primitive visits again to choose the painter.
std::expected<void, RasterError> paint_primitive(const dl::Primitive& primitive,
                                                 const PaintScope& scope,
                                                 const PaintResources& resources,
                                                 PageRenderState& state) {
    return std::visit(
        [&](const auto& kind) { return paint_kind(kind, primitive.kind, scope, resources, state); },
        primitive.kind);
}

}  // namespace docx_raster
