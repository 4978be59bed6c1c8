#pragma once
// The pages of one layout call while they are filled: the current page
// geometry, the settings waiting for the next page, and per page the column
// in use and the vertical cursor. The flow moves through pages and columns
// only through these operations. Coordinates are page px, y downwards.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <vector>

#include "docx_layout/display_build/page_columns.hpp"
#include "docx_layout/input/layout_options.hpp"
#include "docx_layout/pagination/flow_plan.hpp"
#include "docx_layout/pagination/pagination_error.hpp"
#include "docx_layout/result/layout.hpp"

namespace docx_layout {

constexpr double INFINITE_SUPPRESSION = std::numeric_limits<double>::infinity();

// A stretch of the page the flow keeps clear, across the columns it spans:
// a floating table that leaves no room beside it, with its distances from
// the text. Content placed after it that would meet it goes on below it.
struct FlowBand {
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
};

// The flow state of one page.
struct ColumnRegion {
    std::size_t page_index = 0;
    double cursor_y = 0;  // where the next in-flow fragment starts, before its spacing
    std::size_t column_index = 0;
    double top_y = 0;
    double bottom_y = 0;  // lowered by column balancing and footnote reserves
    double pending_space_after = 0;
    // Whether column balancing lowered `bottom_y`: the columns are meant to
    // end there, and the section's content fits them.
    bool balanced = false;
    // In order from the top, none overlapping another.
    std::vector<FlowBand> bands;
};

// Where the room for in-flow content at a region's cursor ends: the
// region's bottom, or the top of the first band in the column's way.
// `below` is that band's bottom when the column has room under it; a band
// reaching the region's bottom ends the column as the bottom would.
struct FlowRoom {
    double bottom = 0;
    std::optional<double> below;
};

// The page and vertical extent of a placed fragment, by kind.
FragmentHead& fragment_head(Fragment& fragment);
const FragmentHead& fragment_head(const Fragment& fragment);
double fragment_height(const Fragment& fragment);

struct Paginator {
    PageMargins margins;  // top and bottom held as absolute values
    Size page_size;
    std::optional<std::vector<ColumnDefinition>> column_definitions;
    double column_count = 1;
    double column_gap = 0;
    std::optional<bool> column_separator;
    std::optional<bool> column_equal_width;
    double column_width = 0;
    // The columns as the page's column bounds draw them; empty in one column.
    std::vector<ColumnSpan> column_spans;
    std::optional<Size> pending_page_size;
    std::optional<PageMargins> pending_margins;
    std::optional<ColumnLayout> pending_columns;
    std::optional<FootnoteReservedHeights> footnote_reserved_heights;
    std::vector<Page> opened_pages;
    std::vector<ColumnRegion> regions;
    double suppressed_space_before = 0;
    double column_top = 0;
    double column_reach = 0;
    std::uint32_t first_page_number = 1;
    bool parity_flipped = false;

    static std::expected<Paginator, PaginationError> create(
        const SectionGeometry& geometry,
        const std::optional<FootnoteReservedHeights>& footnote_reserved_heights);

    std::size_t open_page();
    double content_height_for_page(std::uint32_t number) const;
    std::size_t find_room(double height);
    void place_fragment(Fragment fragment, double height, double space_before, double space_after);
    void push_fragment(Fragment fragment);
    void page_break();
    std::uint32_t section_break();
    bool column_break();
    std::expected<void, PaginationError> apply_section_settings(PageMargins margins, bool immediate,
                                                                Size size);
    void set_pending_columns(const ColumnLayout& columns);
    void set_region_bottom(double y);
    bool push_flow_below(std::size_t region_index, double band_top, double band_bottom);
    // Keeps a band of the region's page clear of what the flow places next;
    // one that overlaps another joins it. An empty or non-finite band is
    // ignored.
    void add_band(std::size_t region_index, FlowBand band);
    FlowRoom room(const ColumnRegion& region) const;
    // The cursor goes below the band that ends the room, when one does and
    // the column has room under it; false otherwise.
    bool pass_band(ColumnRegion& region);

    // The current region and page, a page opened first when there is none.
    ColumnRegion& current_region();
    Page& current_page();
    std::size_t current_region_index();
    bool has_pages() const { return !regions.empty(); }
    // Whether the current page holds nothing yet and its cursor is at the top.
    bool page_is_fresh() const;

    // The region moves to its next column at the column top; the caller has
    // checked that one is left.
    void next_column(ColumnRegion& region);
    // Below the band that ends the room, else the next column when one is
    // left, else a new page; the space before is dropped after a move to a
    // column or page.
    void move_on();
    // Where a column starts and how wide it is: as its bounds draw it when
    // the section gives the columns their own widths, else in equal steps.
    double column_left(std::size_t column_index) const;
    double column_width_at(std::size_t column_index) const;
    double content_width() const { return page_size.w - margins.left - margins.right; }
    // How wide a paragraph placed in the column is: the column's width as
    // its bounds give it, the content width in one column and in a column
    // without room; never negative.
    double paragraph_width(std::size_t column_index) const;
    // The current column layout as a page records it (none for one column).
    std::optional<ColumnLayout> column_layout() const;
    // Takes a column layout (one column with no gap when none) now.
    void use_columns(const std::optional<ColumnLayout>& columns);
    void recompute_column_width();
};

}  // namespace docx_layout
