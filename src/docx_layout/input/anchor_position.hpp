#pragma once
// Where an anchored object lands on its page: each axis measured from the
// band its "relativeTo" names (page, margin, column, paragraph...), moved
// by its offset or aligned in the band. Pagination places floats with it,
// and display-list construction places anchored shapes of headers and
// footers with the same rule.

#include "docx_layout/input/anchor.hpp"

namespace docx_layout {

// The page and column facts an anchored position is resolved against.
struct AnchorFrame {
    double page_width = 0;
    double page_height = 0;
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    double column_x = 0;
    double cursor_y = 0;
    double column_width = 0;
    double remaining_height = 0;
    bool odd_page = true;
};

// The frame with its page box (size and margins) taken from a page record,
// a laid-out page or a page of the build input alike.
template <class Page>
AnchorFrame on_page(AnchorFrame frame, const Page& page) {
    frame.page_width = page.size.w;
    frame.page_height = page.size.h;
    frame.left = page.margins.left;
    frame.right = page.margins.right;
    frame.top = page.margins.top;
    frame.bottom = page.margins.bottom;
    return frame;
}

struct AnchorPoint {
    double x = 0;
    double y = 0;
    bool operator==(const AnchorPoint&) const = default;
};

double resolve_anchor_axis(const AnchorFrame& frame, double width, double height,
                           const AxisPosition* axis, bool horizontal);
// The top-left corner of an object anchored at `anchor` (none: the column
// and the cursor).
AnchorPoint resolve_anchor_position(const ImageRunPosition* anchor, const AnchorFrame& frame,
                                    double width, double height);

}  // namespace docx_layout
