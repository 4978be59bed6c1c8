#pragma once
// What one page paint works with: the Document's stores, read only, and the
// page's own state (budgets, caches that live for the page, the target that
// clipped primitives paint into).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "docx_raster/fonts/css_font.hpp"
#include "docx_raster/fonts/face_selection.hpp"
#include "docx_raster/fonts/glyph_outline_cache.hpp"
#include "docx_raster/images/image_key.hpp"
#include "docx_raster/images/image_resolver.hpp"
#include "docx_raster/paint/image_crop_mask.hpp"
#include "docx_raster/paint/render_budget.hpp"
#include "ooxml_text/fonts/font_store.hpp"
#include "platform/canvas/canvas.hpp"

namespace docx_raster {

// The registered image filed under an image key, if any.
using RegisteredImages = std::function<std::optional<RegisteredImage>(std::string_view image_key)>;

struct PaintResources {
    const ooxml_text::FontStore& fonts;
    const FaceMap& faces;
    RegisteredImages images;
    // The key registered images were digested under; data URLs are
    // digested under it too.
    std::uint64_t image_digest_key = 0;
};

// The scope a list of primitives is painted under; images are looked up by
// it. `part` is the header or footer region's relationship ID.
struct PaintScope {
    ImageScope scope = ImageScope::Body;
    std::string_view part;
};

// The surface a primitive is painted into, in page pixels: the page, or the
// clip layer of a clip group, which lies at `x`, `y` and is `width` by
// `height`. Clipped primitives are painted straight onto the page through
// the layer's rectangle; the layer's sizes still decide what the work budget
// is charged, as if its pixels were allocated.
struct PaintTarget {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Painting already goes through a mask: the clip layer's.
    bool clipped = false;
};

// The clip layer's bookkeeping across the clipped primitives of a page.
struct ClipLayer {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t origin_x = 0;
    std::int32_t origin_y = 0;
    std::optional<platform::canvas::RectF> last_rect;
};

struct PageRenderState {
    platform::canvas::Canvas& canvas;
    std::uint32_t page_width = 0;
    std::uint32_t page_height = 0;
    RenderBudget budget;
    CssFontCache css_fonts;
    GlyphOutlineCache& glyph_outlines;
    DecodedImageCache& decoded_images;
    PageImageState images;
    std::uint64_t skipped_images = 0;
    std::optional<ClipLayer> clip_layer;
    CropMaskCache crop_masks;
};

}  // namespace docx_raster
