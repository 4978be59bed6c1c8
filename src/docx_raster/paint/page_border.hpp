#pragma once
// A page's border box: each side present painted as a border line, in the
// order top, right, bottom, left, in one of the eight styles a page border
// side may take.

#include <expected>

#include "docx_layout/display_list/page_border.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/render_budget.hpp"
#include "platform/canvas/canvas.hpp"

namespace docx_raster {

// "unsupported page border style: {}" for a side in any other style; the
// first failing side ends the border.
std::expected<void, RasterError> paint_page_border(platform::canvas::Canvas& canvas,
                                                   RenderBudget& budget,
                                                   const docx_layout::PageBorderPrimitive& border);

}  // namespace docx_raster
