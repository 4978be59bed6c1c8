#pragma once
// Colours and shading exactly as a document states them. Nothing here is
// resolved against the theme: consumers decide what "accent1" or "auto"
// means where they draw.

#include <optional>
#include <string>

#include "ooxml_drawingml/colors/color_value.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

// The colour record lives with the DrawingML colour reader, which must not
// depend on the WordprocessingML reader; the model names it here.
using ooxml_drawingml::ColorValue;

struct ShadingProperties {
    platform::Boxed<ColorValue> color;   // pattern (foreground) colour
    platform::Boxed<ColorValue> fill;    // background fill
    std::optional<std::string> pattern;  // `w:val` as written ("clear", "solid", ...)

    bool operator==(const ShadingProperties&) const = default;
};

}  // namespace docx_parse
