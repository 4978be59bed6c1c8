#pragma once
// A page's text columns: the bounds of each column for consumers of the
// display list, and the separator lines drawn between columns.

#include <vector>

#include "docx_layout/display_list/display_list.hpp"
#include "docx_layout/wire/page_in.hpp"

namespace docx_layout {

// At most this many column bounds; a section may ask for more columns than
// fit, and the rest have no room.
inline constexpr std::uint64_t MAX_COLUMN_BOUNDS = 45;
// At most this many separator lines, whatever count the page carries.
inline constexpr std::uint64_t MAX_COLUMN_SEPARATORS = 1000;

// Where a text column starts on the page and how wide it is.
struct ColumnSpan {
    double x = 0;
    double width = 0;  // never negative
};

// The columns of a section across a content area that starts at `left` and
// is `content_width` px wide (none when negative): equal columns share what
// the gaps leave, explicit ones keep their widths, the missing ones sharing
// the rest and all shrinking together when they overflow. A count of 0 is
// one column; at most MAX_COLUMN_BOUNDS.
std::vector<ColumnSpan> column_spans(const ColumnLayoutIn& columns, double left,
                                     double content_width);

// One bound per column; a page without columns has one, its content area.
std::vector<DisplayBounds> page_column_bounds(const PageIn& page);

// Appends the lines between columns, left to right, when the page asks for
// them.
void push_column_separators(std::vector<Primitive>& primitives, const PageIn& page);

}  // namespace docx_layout
