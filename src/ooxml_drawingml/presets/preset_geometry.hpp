#pragma once
// The preset dispatch: a prst name, its adjust values and the shape's aspect
// ratio (width / height) turned into path commands in the unit square.

#include <optional>
#include <string_view>

#include "ooxml_drawingml/presets/geometry_path.hpp"

namespace ooxml_drawingml {

// Names are compared byte for byte. Nothing when the name has no geometry.
std::optional<GeometryPath> preset_geometry(std::string_view name, const AdjustValues& adjust,
                                            double aspect);

// The builder for names the dispatch does not know; nothing for most names.
std::optional<GeometryPath> preset_geometry_extra(std::string_view name, const AdjustValues& adjust,
                                                  double aspect);

}  // namespace ooxml_drawingml
