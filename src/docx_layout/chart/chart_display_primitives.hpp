#pragma once
// A chart drawn onto a display-list page. Every chart primitive becomes a
// display-list primitive carrying a copy of the chart's metadata, with its
// coordinates and lengths rounded to three decimals.

#include <cstddef>
#include <string>
#include <vector>

#include "docx_layout/display_list/primitive.hpp"
#include "ooxml_drawingml/chart/geometry/chart_geometry.hpp"

namespace docx_layout {

// "{italic }{weight} {size}px {family}", the size in its shortest form.
std::string chart_css_font(const ooxml_drawingml::chart::ChartPrimitive::Text& text);

Primitive to_display_primitive(ooxml_drawingml::chart::ChartPrimitive primitive,
                               const PrimitiveMetadata& metadata);

// Appends every primitive it takes to the page, each with a copy of the
// metadata template.
class DisplayListChartSink final : public ooxml_drawingml::chart::ChartPrimitiveSink {
  public:
    DisplayListChartSink(std::vector<Primitive>& page, const PrimitiveMetadata& metadata);

  private:
    void accept(ooxml_drawingml::chart::ChartPrimitive&& primitive) override;

    std::vector<Primitive>& page_;
    const PrimitiveMetadata& metadata_;
};

// The chart laid out in `rect` and appended to the page; returns how many
// primitives it appended (the last ones of the page), whose metadata the
// caller may complete.
std::size_t append_chart_primitives(const ooxml_drawingml::chart::ChartGeometryInput& chart,
                                    const ooxml_drawingml::chart::ChartRect& rect,
                                    const PrimitiveMetadata& metadata,
                                    std::vector<Primitive>& page);

}  // namespace docx_layout
