#pragma once
// One primitive of a page: metadata refused where it does not belong to the
// kind, the alpha of kind, metadata and clip group, and the painter that
// branches on the kind, painting straight onto the page or through the
// rectangle of its clip group.

#include <expected>

#include "docx_layout/display_list/primitive.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/paint_state.hpp"

namespace docx_raster {

std::expected<void, RasterError> paint_primitive(const docx_layout::Primitive& primitive,
                                                 const PaintScope& scope,
                                                 const PaintResources& resources,
                                                 PageRenderState& state);

}  // namespace docx_raster
