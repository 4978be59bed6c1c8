#pragma once
// A colour exactly as a document states it. Nothing here is resolved against
// the theme: consumers decide what "accent1" or "auto" means where they draw.
// The WordprocessingML readers and the DrawingML readers fill the same record.

#include <optional>
#include <string>

namespace ooxml_drawingml {

// A colour record with every field absent is a valid value (a `w:color`
// without attributes) and is distinct from no colour at all.
struct ColorValue {
    std::optional<std::string> rgb;         // as written, no case change
    std::optional<std::string> themeColor;  // "accent1", "text1", ...
    std::optional<std::string> themeTint;
    std::optional<std::string> themeShade;
    std::optional<bool> auto_;  // only ever true ("auto" is a C++ keyword)
    // Fractions (1 = 100 %); only the DrawingML colour readers fill these.
    std::optional<double> luminanceModulation;
    std::optional<double> luminanceOffset;
    std::optional<double> saturationModulation;
    std::optional<double> alpha;

    bool operator==(const ColorValue&) const = default;
};

}  // namespace ooxml_drawingml
