#pragma once
// Drawing shapes on a page: the shape primitive with its outline, fill,
// stroke and transform, the shape's own paragraphs, and a group's members
// painted by the same painter, all tagged with the shape's content
// controls. The seams' paint_shape takes a shape fragment; the others come
// here with a placement of their own.

#include <cstdint>
#include <optional>
#include <vector>

#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

// Where a caller puts a shape: its final box and the positions it stands for.
struct ShapePlacement {
    std::optional<std::int64_t> doc_start, doc_end;
    std::optional<std::int64_t> pm_start, pm_end;
    const platform::json::Value* id = nullptr;  // the block identity; none counts as no id
    double x = 0, y = 0;
    double width = 0, height = 0;
};

void paint_shape(std::vector<Primitive>& primitives, const ShapePlacement& placement,
                 const ShapeBlockIn& shape, const BuildContext& context);

// A floating shape of a header or footer: its position resolved against
// the page (the text area across, `y` down), then painted at width x height.
void paint_anchored_shape(std::vector<Primitive>& primitives, const ShapeBlockIn& shape,
                          const BuildContext& context, const PageIn& page, double width,
                          double height, double y);

// The "fillPaint" value of a fill; none when there is no fill or it sets nothing.
std::optional<platform::json::Value> shape_fill_paint(const ShapeFillIn* fill);

}  // namespace docx_layout
