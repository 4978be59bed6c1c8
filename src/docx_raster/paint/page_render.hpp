#pragma once
// One page of a display list painted into a pixmap and encoded as PNG: the
// size caps, the white page, the background, the page's primitives, its
// note areas, header and footer, in that order. The same page with the same
// registered fonts and images gives the same bytes.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <vector>

#include "docx_layout/display_list/display_list.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/paint_state.hpp"

namespace docx_raster {

struct RenderedPage {
    std::vector<std::uint8_t> png;
    std::uint64_t skipped_images = 0;
};

// Refuses a page past the caps from its numbers alone, before the caller
// takes any lock or the paint allocates; a page that does not exist or has
// no finite positive size passes, for the paint to refuse.
std::expected<void, RasterError> check_page_caps(const docx_layout::DisplayList& list,
                                                 std::size_t ordinal);

// The caller holds the font store and both caches for the whole paint.
std::expected<RenderedPage, RasterError> render_page(const docx_layout::DisplayList& list,
                                                     std::size_t ordinal,
                                                     const PaintResources& resources,
                                                     GlyphOutlineCache& glyph_outlines,
                                                     DecodedImageCache& decoded_images);

}  // namespace docx_raster
