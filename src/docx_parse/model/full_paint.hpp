#pragma once
// The full forms of a drawing's paint: every fill kind DrawingML offers
// (gradient paths, patterns, pictures, the style's theme fill) and every
// stroke property a renderer needs. A shape carries them only where they say
// more than the simple forms.

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/color.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/simple_paint.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

struct PaintStop {
    platform::Boxed<ColorValue> color;
    std::optional<double> position;  // thousandths of a percent as written
    bool operator==(const PaintStop&) const = default;
};

struct PictureTile {
    std::optional<double> offsetX;  // pixels at 96 per inch, whole numbers
    std::optional<double> offsetY;
    std::optional<double> scaleX;  // 1 = 100 %
    std::optional<double> scaleY;
    std::optional<std::string> alignment;  // as written
    std::optional<std::string> flip;       // "x", "y" or "xy"
    bool operator==(const PictureTile&) const = default;
};

struct ShapeFillPaint {
    std::optional<std::string> kind;  // "none", "solid", "gradient", "pattern", "picture", "theme"
    platform::Boxed<ColorValue> color;
    std::optional<std::string> themeColor;
    std::optional<std::string> gradientType;
    std::optional<double> angle;
    std::optional<std::vector<PaintStop>> stops;
    std::optional<std::string> pathShape;
    platform::Boxed<RelativeRect> focusRect;
    std::optional<bool> rotateWithShape;
    std::optional<std::string> patternPreset;
    platform::Boxed<ColorValue> foregroundColor;
    platform::Boxed<ColorValue> backgroundColor;
    platform::Boxed<Image> picture;
    std::optional<double> themeRefIndex;
    platform::Boxed<RelativeRect> srcRect;
    std::optional<std::string> fillMode;  // "tile" or "stretch"
    platform::Boxed<PictureTile> tile;
    platform::Boxed<RelativeRect> stretchRect;
    std::optional<double> pictureOpacity;
    bool operator==(const ShapeFillPaint&) const = default;
};

// Attributes of a line end exactly as written.
struct StrokeEnd {
    std::optional<std::string> type;
    std::optional<std::string> width;
    std::optional<std::string> length;
    bool operator==(const StrokeEnd&) const = default;
};

struct ShapeStrokePaint {
    platform::Boxed<ShapeFillPaint> fill;
    std::optional<double> width;  // EMU
    std::optional<std::string> dash;
    std::optional<std::vector<double>> customDash;
    std::optional<std::string> compound;
    std::optional<std::string> alignment;
    std::optional<std::string> cap;
    std::optional<std::string> join;
    std::optional<double> miterLimit;
    std::optional<StrokeEnd> headEnd;
    std::optional<StrokeEnd> tailEnd;
    std::optional<double> themeRefIndex;
    bool operator==(const ShapeStrokePaint&) const = default;
};

}  // namespace docx_parse
