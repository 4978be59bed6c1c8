#pragma once
// Marks over or under text (underlines, strikes, highlights, comment-range
// and spelling marks), each a box painted filled, as a dashed or dotted
// line through its middle, or as a styled border line. What the mark means
// does not change how it is painted.

#include <expected>

#include "docx_layout/display_list/primitive_kinds.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/render_budget.hpp"
#include "platform/canvas/canvas.hpp"

namespace docx_raster {

std::expected<void, RasterError> paint_decoration(platform::canvas::Canvas& canvas,
                                                  RenderBudget& budget,
                                                  const docx_layout::DecorationPrimitive& mark,
                                                  const platform::canvas::Transform& transform,
                                                  float alpha);

}  // namespace docx_raster
