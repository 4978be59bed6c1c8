#pragma once
// Border lines and sets of sides. Units as written: `size` in eighths of a
// point, `space` in points.

#include <optional>
#include <string>

#include "docx_parse/model/color.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

struct BorderSpec {
    std::string style = "none";  // `w:val` as written; "none" when missing
    platform::Boxed<ColorValue> color;
    std::optional<double> size;
    std::optional<double> space;
    std::optional<bool> shadow;  // only ever true
    std::optional<bool> frame;   // only ever true

    bool operator==(const BorderSpec&) const = default;
};

// `left`/`right` and `start`/`end` are kept side by side; neither is derived
// from the other. Paragraph sets fill top, bottom, left, right, between and
// bar; table and cell sets never fill between and bar.
struct Borders {
    std::optional<BorderSpec> top;
    std::optional<BorderSpec> bottom;
    std::optional<BorderSpec> left;
    std::optional<BorderSpec> right;
    std::optional<BorderSpec> insideH;
    std::optional<BorderSpec> insideV;
    std::optional<BorderSpec> between;
    std::optional<BorderSpec> bar;
    std::optional<BorderSpec> start;
    std::optional<BorderSpec> end;
    std::optional<BorderSpec> tl2br;
    std::optional<BorderSpec> tr2bl;

    bool operator==(const Borders&) const = default;
};

}  // namespace docx_parse
