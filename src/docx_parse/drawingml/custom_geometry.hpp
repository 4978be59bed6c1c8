#pragma once
// A shape's own outline (`a:custGeom`): its paths evaluated against their
// guides into one list of commands, each path scaled into its own unit
// square, arcs drawn as cubics, at most 2048 commands for the whole shape.

#include <cstddef>
#include <optional>
#include <vector>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "ooxml_drawingml/guides/guide_scope.hpp"
#include "ooxml_drawingml/presets/geometry_path.hpp"

namespace docx_parse::drawingml {

// Commands of all paths together, and `path` elements examined, per shape.
inline constexpr std::size_t MAX_CUSTOM_COMMANDS = 2048;
inline constexpr std::size_t MAX_CUSTOM_PATHS = 2048;

// Nothing without `a:custGeom` and its `pathLst`, or when no path gives a
// command. The guide lists are evaluated once per distinct frame size.
std::optional<ooxml_drawingml::GeometryPath> read_custom_geometry(const XmlElement* properties);

// The `x`, `y` of every `pt` child resolved against the scope; a point whose
// coordinates do not both resolve is skipped.
std::vector<ooxml_drawingml::PathPoint> read_command_points(
    const XmlElement& command, const ooxml_drawingml::GuideScope& scope);

}  // namespace docx_parse::drawingml
