#pragma once
// The one reader of a DrawingML colour choice (`a:srgbClr`, `a:schemeClr`,
// `a:sysClr`, `a:prstClr`) among the children of a container such as
// `a:solidFill`, `a:gs` or `a:fillRef`. Percentage modifiers are stored on
// the record, not applied, and scheme names stay names.

#include <optional>
#include <span>

#include "ooxml_drawingml/colors/color_value.hpp"
#include "platform/xml/element.hpp"

namespace ooxml_drawingml {

// The forms are tried in the fixed order sRGB, scheme, system, preset,
// whatever their document order; only elements written with the prefix "a"
// count. Nothing when no form gives a colour.
std::optional<ColorValue> read_drawing_color(std::span<const platform::xml::XmlNode> children);

// The six modifiers among the children of the colour element itself, each
// taken from the first child of its name; a percentage outside 0..1000000
// leaves its member absent.
void apply_color_modifiers(ColorValue& color, std::span<const platform::xml::XmlNode> children);

// A DrawingML tint or shade (100000ths) as the two-digit upper-case hex byte
// WordprocessingML uses; wider values keep every digit.
std::string tint_shade_byte(double value);

}  // namespace ooxml_drawingml
