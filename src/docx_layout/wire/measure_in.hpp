#pragma once
// The measures the build input carries back to drawing, one record per kind
// of measure: a paragraph's lines, the box of a picture, shape or chart, a
// text box with the measures of its paragraphs. A table's measure is
// table_extent_in.hpp's. Every member may be missing and takes 0 or no
// items; null is refused like any other wrong value, so a measure written
// as null because it was not finite fails the read.

#include <vector>

#include "docx_layout/wire/line_in.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct ParagraphExtentIn {
    std::vector<LineIn> lines;
    double total_height = 0;
    bool operator==(const ParagraphExtentIn&) const = default;
};

// A shape's or a chart's box; the measure's kind tells which. A shape's
// inner paragraphs are measured in the shape block, not here.
struct BoxExtentIn {
    double width = 0;
    double height = 0;
    bool operator==(const BoxExtentIn&) const = default;
};

struct ImageExtentIn {
    double width = 0;
    double height = 0;
    bool operator==(const ImageExtentIn&) const = default;
};

struct TextBoxExtentIn {
    double width = 0;
    double height = 0;
    std::vector<ParagraphExtentIn> inner_measures;  // one per paragraph of the box, in order
    bool operator==(const TextBoxExtentIn&) const = default;
};

extern const platform::json::RecordCodec<ParagraphExtentIn, 2> PARAGRAPH_EXTENT_IN;
extern const platform::json::RecordCodec<BoxExtentIn, 2> BOX_EXTENT_IN;
extern const platform::json::RecordCodec<ImageExtentIn, 2> IMAGE_EXTENT_IN;
extern const platform::json::RecordCodec<TextBoxExtentIn, 3> TEXT_BOX_EXTENT_IN;

}  // namespace docx_layout
