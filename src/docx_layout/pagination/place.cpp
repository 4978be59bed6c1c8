/*
 * Resolves an anchored object's position against the Paginator's current column and page.
 */
#include "docx_layout/pagination/place.hpp"

namespace docx_layout {

namespace place {

AnchorPoint place_anchored(const ImageRunPosition* anchor, Paginator& paginator, double width,
                           double height) {
    const ColumnRegion& region = paginator.current_region();
    const Page& page = paginator.opened_pages[region.page_index];
    // Frame: the column's left edge and width, the cursor, the room down to the region's bottom
    // and page-number parity; current_region opens a page when none is open.
    const AnchorFrame frame = on_page(
        {
            .column_x = paginator.column_left(region.column_index),
            .cursor_y = region.cursor_y,
            .column_width = paginator.column_width_at(region.column_index),
            .remaining_height = region.bottom_y - region.cursor_y,
            .odd_page = page.number % 2 == 1,
        },
        page);
    return resolve_anchor_position(anchor, frame, width, height);
}

}  // namespace place

}  // namespace docx_layout
