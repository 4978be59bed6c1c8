#pragma once
// Text primitives painted from their CSS font: the refused effects, the
// glyph budget, shaping face by face along the registered chain, and the
// glyphs placed with letter and word spacing.

#include <expected>

#include "docx_layout/display_list/text_primitives.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/text_paint.hpp"

namespace docx_raster {

std::expected<void, RasterError> paint_text_run(TextPaintContext& context,
                                                const docx_layout::TextRunPrimitive& run);

// Pre-shaped glyphs painted where they stand, with the run's rotation and
// horizontal scale about the box the glyphs span.
std::expected<void, RasterError> paint_glyph_run(TextPaintContext& context,
                                                 const docx_layout::GlyphRunPrimitive& run);

}  // namespace docx_raster
