#pragma once
// What stands in a paragraph's line besides text: horizontal rules, and
// pictures or shapes carried by a picture run. The painters the line
// painter calls are declared with the seams; these are the rules beneath.

#include <optional>

#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

// The first of the paragraph's rules standing at exactly this range.
const HorizontalRule* horizontal_rule_at(const ParaAttrsIn* attrs,
                                         std::optional<std::int64_t> doc_start,
                                         std::optional<std::int64_t> doc_end);

// The drawn width: its percentage of the content width, else its width,
// else the content width; never more than the content width nor below 0.
double horizontal_rule_width(const HorizontalRule& rule, double content_width);

// A picture's width and height in the line: its rotated bounds where given.
struct ImageLayoutSize {
    double width = 0;
    double height = 0;
};
ImageLayoutSize image_layout_size(const ImageRunIn& run);

}  // namespace docx_layout
