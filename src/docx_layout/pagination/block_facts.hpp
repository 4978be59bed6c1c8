#pragma once
// What pagination reads of a paragraph again and again: line heights, the
// empty paragraph, the keep and widow flags, and the spacing around it.

#include <span>

#include "docx_layout/input/block_extent.hpp"
#include "docx_layout/input/paragraph_block.hpp"
#include "docx_layout/input/typeset_row.hpp"

namespace docx_layout {

// A line takes its float skip and its own height.
inline double line_height(const TypesetRow& line) {
    return line.float_skip_before.value_or(0) + line.line_height;
}

double lines_height(std::span<const TypesetRow> lines);

// No runs, or one text run with no text.
bool is_empty_paragraph(const ParagraphBlock& paragraph);

// On unless the paragraph says false.
inline bool widow_control_on(const ParagraphBlock& p) {
    return !p.attrs || p.attrs->widow_control.value_or(true);
}
inline bool keeps_lines(const ParagraphBlock& p) {
    return p.attrs && p.attrs->keep_lines.value_or(false);
}
inline bool keeps_with_next(const ParagraphBlock& p) {
    return p.attrs && p.attrs->keep_next.value_or(false);
}

// The spacing values as given, 0 when absent.
double spacing_before(const ParagraphBlock& p);
double spacing_after(const ParagraphBlock& p);

// Space before as the flow counts it: an empty paragraph keeps it only when
// it was set on the paragraph itself.
double flow_space_before(const ParagraphBlock& p);

}  // namespace docx_layout
