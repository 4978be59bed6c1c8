/*
 * Renders one display list page as PNG. check_page_caps and render_page test pixel sizes against
 * the same caps. render_page clears a canvas to white and builds the page state: a budget and a
 * crop mask cache sized to the page, with the caller's glyph and image caches. paint_page then
 * paints the background, back borders, body, note areas, header and footer, and front borders. The
 * premultiplied pixels are converted to straight alpha and encoded, and the PNG is returned with
 * the count of skipped images.
 */
#include "docx_raster/paint/page_render.hpp"

#include <algorithm>
#include <cmath>

#include "docx_raster/paint/page_border.hpp"
#include "docx_raster/paint/paint_color.hpp"
#include "docx_raster/paint/primitive_paint.hpp"
#include "docx_raster/paint/raster_number.hpp"
#include "platform/codec/png_encoder.hpp"
#include "platform/core/expected.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;
using docx_layout::DisplayPage;
using docx_layout::Primitive;

namespace {

// The 32-bit casts only fill the error; the tests use the full values. The side cap is tested
// first, so a page over both caps reports SideCap.
std::expected<void, RasterError> check_caps(std::uint64_t width, std::uint64_t height) {
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    if (width > platform::MAX_PIXMAP_DIM || height > platform::MAX_PIXMAP_DIM)
        return std::unexpected(RasterError::SideCap{w, h});
    if (width * height > platform::MAX_PIXMAP_PIXELS)
        return std::unexpected(RasterError::PixelCap{w, h});
    return {};
}

// Rounds up and caps at the largest 32-bit value, e.g. 612.2 becomes 613.
std::uint64_t ceiling_pixels(double value) {
    return static_cast<std::uint64_t>(std::min(std::ceil(value), 4294967295.0));
}

// Paints in list order; the first failing primitive ends the list and the page.
std::expected<void, RasterError> paint_list(const std::vector<Primitive>& primitives,
                                            const PaintScope& scope,
                                            const PaintResources& resources,
                                            PageRenderState& state) {
    for (const Primitive& primitive : primitives)
        TDX_TRY_VOID(paint_primitive(primitive, scope, resources, state));
    return {};
}

// Back borders lie under the page's content, the others over everything.
std::expected<void, RasterError> paint_borders(const DisplayPage& page, PageRenderState& state,
                                               bool front) {
    // With front false only Back borders paint; with front true every other border does.
    for (const auto& border : page.page_borders) {
        const bool is_back = border.z_order == docx_layout::PageBorderZOrder::Back;
        if (is_back == front) continue;
        TDX_TRY_VOID(paint_page_border(state.canvas, state.budget, border));
    }
    return {};
}

// Premultiplied pixels back to straight alpha: c / a + 0.5, truncated.
void unpremultiply(std::vector<std::uint8_t>& rgba) {
    // The test stops before a trailing partial pixel.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::uint8_t alpha = rgba[i + 3];
        if (alpha == 255) continue;
        if (alpha == 0) {
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
            continue;
        }
        const double a = alpha / 255.0;
        for (std::size_t c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<std::uint8_t>(std::clamp(rgba[i + c] / a + 0.5, 0.0, 255.0));
    }
}

std::expected<void, RasterError> paint_page(const DisplayPage& page,
                                            const PaintResources& resources,
                                            PageRenderState& state) {
    if (page.background) {
        // The background keeps its own alpha (call alpha 1) and covers the whole page over the
        // white clear.
        const canvas::Rgba color = TDX_TRY(color_with_alpha(*page.background, 1.0f));
        state.canvas.fill_rect(
            {0, 0, static_cast<float>(state.page_width), static_cast<float>(state.page_height)},
            color, {});
    }
    TDX_TRY_VOID(paint_borders(page, state, false));
    TDX_TRY_VOID(paint_list(page.primitives, {ImageScope::Body, {}}, resources, state));
    // Each note area paints its separator first, then its primitives, with images looked up under
    // Endnotes or Footnotes.
    for (const auto& area : page.note_areas) {
        const PaintScope scope{area.kind == docx_layout::NoteRegionKind::Endnote
                                   ? ImageScope::Endnotes
                                   : ImageScope::Footnotes,
                               {}};
        TDX_TRY_VOID(paint_list(area.separator_primitives, scope, resources, state));
        TDX_TRY_VOID(paint_list(area.primitives, scope, resources, state));
    }
    // Header before footer; each looks images up under its own relationship ID, and an absent
    // region is skipped.
    for (const auto* region : {&page.header, &page.footer}) {
        if (!*region) continue;
        const PaintScope scope{ImageScope::HeaderFooter, (*region)->r_id};
        TDX_TRY_VOID(paint_list((*region)->primitives, scope, resources, state));
    }
    return paint_borders(page, state, true);
}

}  // namespace

std::expected<void, RasterError> check_page_caps(const docx_layout::DisplayList& list,
                                                 std::size_t ordinal) {
    if (ordinal >= list.pages.size()) return {};
    // These sizes are rounded up by ceiling_pixels, so a page 100.1 wide counts as 101 pixels.
    const double width = list.pages[ordinal].width.to_double();
    const double height = list.pages[ordinal].height.to_double();
    if (!(std::isfinite(width) && width > 0.0 && std::isfinite(height) && height > 0.0)) return {};
    return check_caps(ceiling_pixels(width), ceiling_pixels(height));
}

std::expected<RenderedPage, RasterError> render_page(const docx_layout::DisplayList& list,
                                                     std::size_t ordinal,
                                                     const PaintResources& resources,
                                                     GlyphOutlineCache& glyph_outlines,
                                                     DecodedImageCache& decoded_images) {
    if (ordinal >= list.pages.size())
        return std::unexpected(RasterError::refusal("page ordinal {} is out of range", ordinal));
    const DisplayPage& page = list.pages[ordinal];
    const std::uint32_t width = TDX_TRY(page_dimension_px(page.width, "page width"));
    const std::uint32_t height = TDX_TRY(page_dimension_px(page.height, "page height"));
    // A list that skipped the check before the lock is held to the same
    // caps, with the same messages.
    TDX_TRY_VOID(check_caps(width, height));

    // A canvas that cannot be created is refused; the clear gives an opaque white page before any
    // paint.
    auto pixmap = canvas::Canvas::create(width, height);
    if (!pixmap) return std::unexpected(RasterError::refusal("invalid pixmap size"));
    pixmap->clear({1.0f, 1.0f, 1.0f, 1.0f});
    // The work budget and the crop mask cache's byte limit both grow with the page's pixel count.
    PageRenderState state{*pixmap,
                          width,
                          height,
                          RenderBudget::for_page(width, height),
                          {},
                          glyph_outlines,
                          decoded_images,
                          {},
                          0,
                          std::nullopt,
                          CropMaskCache(CROP_MASK_BYTES_PER_PAGE_PIXEL * width * height)};
    TDX_TRY_VOID(paint_page(page, resources, state));

    // The canvas hands out premultiplied pixels, which unpremultiply turns into straight alpha
    // before encoding.
    std::vector<std::uint8_t> rgba = pixmap->premultiplied_rgba();
    unpremultiply(rgba);
    auto png = TDX_TRY_MAP(platform::codec::encode_png_rgba(width, height, rgba),
                           RasterError::refusal_text);
    // skipped_images holds the pictures find_picture could not resolve during this paint.
    return RenderedPage{std::move(png), state.skipped_images};
}

}  // namespace docx_raster
