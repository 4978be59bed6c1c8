#pragma once
// The simple forms of a drawing's paint, which every consumer understands:
// unfilled, solid or gradient, and a line with width, colour, dash, cap, join
// and arrow ends. What they cannot say goes into the full forms.

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/color.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

// A rectangle as fractions of the box (1 = 100 %), each side within ±10.
struct RelativeRect {
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> right;
    std::optional<double> bottom;
    bool operator==(const RelativeRect&) const = default;
};

struct GradientStop {
    double position = 0;  // thousandths of a percent as written, 0..100000
    ColorValue color;
    bool operator==(const GradientStop&) const = default;
};

struct GradientFill {
    std::string type = "linear";  // "linear", "radial", "rectangular", "path"
    std::optional<double> angle;  // degrees
    std::vector<GradientStop> stops;
    bool operator==(const GradientFill&) const = default;
};

struct ShapeFill {
    std::string type = "none";  // "none", "solid", "gradient", "pattern", "picture"
    platform::Boxed<ColorValue> color;
    platform::Boxed<GradientFill> gradient;
    bool operator==(const ShapeFill&) const = default;
};

struct LineEnd {
    std::string type = "none";          // "none", "oval", "arrow", "stealth", "diamond", "triangle"
    std::optional<std::string> width;   // `w` as written
    std::optional<std::string> length;  // `len` as written
    bool operator==(const LineEnd&) const = default;
};

struct ShapeOutline {
    std::optional<double> width;  // EMU
    platform::Boxed<ColorValue> color;
    platform::Boxed<GradientFill> gradient;
    std::optional<std::string> style;  // preset dash name as written
    std::optional<std::string> cap;
    std::optional<std::string> join;
    std::optional<LineEnd> headEnd;
    std::optional<LineEnd> tailEnd;
    bool operator==(const ShapeOutline&) const = default;
};

}  // namespace docx_parse
