#include "docx_layout/pagination/place.hpp"

namespace docx_layout {

namespace place {

AnchorPoint place_anchored(const ImageRunPosition* anchor, Paginator& paginator, double width,
                           double height) {
    const ColumnRegion& region = paginator.current_region();
    const Page& page = paginator.opened_pages[region.page_index];
    const AnchorFrame frame{
        .page_width = page.size.w,
        .page_height = page.size.h,
        .left = page.margins.left,
        .right = page.margins.right,
        .top = page.margins.top,
        .bottom = page.margins.bottom,
        .column_x = paginator.margins.left + (paginator.column_width + paginator.column_gap) *
                                                 static_cast<double>(region.column_index),
        .cursor_y = region.cursor_y,
        .column_width = paginator.column_width,
        .remaining_height = region.bottom_y - region.cursor_y,
        .odd_page = page.number % 2 == 1,
    };
    return resolve_anchor_position(anchor, frame, width, height);
}

}  // namespace place

}  // namespace docx_layout
