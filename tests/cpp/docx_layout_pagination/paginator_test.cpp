// The Paginator's own operations: pages opened lazily with their reserved
// note heights, breaks on empty pages, settings for the next page, and the
// flow pushed below a band.

#include "docx_layout/pagination/paginator.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace docx_layout {
namespace {

SectionGeometry letter(std::optional<ColumnLayout> columns = std::nullopt) {
    return SectionGeometry{PageMargins{96, 96, 96, 96}, std::move(columns), Size{816, 1056}};
}

Paginator make(std::optional<ColumnLayout> columns = std::nullopt,
               std::optional<FootnoteReservedHeights> reserved = std::nullopt) {
    auto paginator = Paginator::create(letter(std::move(columns)), reserved);
    EXPECT_TRUE(paginator);
    return std::move(*paginator);
}

Fragment lines_fragment(double y, std::uint64_t lines, double line_height) {
    ParagraphFragment fragment;
    fragment.head.y = y;
    fragment.to_line = lines;
    fragment.height = static_cast<double>(lines) * line_height;
    return Fragment{fragment};
}

TEST(Paginator, ReservedNoteHeightsByPageNumber) {
    Paginator paginator = make(std::nullopt, FootnoteReservedHeights{{"2", 100}, {"02", 50}});
    paginator.open_page();
    paginator.open_page();
    paginator.open_page();
    EXPECT_EQ(paginator.regions[0].bottom_y, 960);
    EXPECT_EQ(paginator.regions[1].bottom_y, 860);
    EXPECT_EQ(paginator.opened_pages[1].footnote_reserved_height, 100.0);
    EXPECT_EQ(paginator.opened_pages[0].footnote_reserved_height, std::nullopt);
    EXPECT_EQ(paginator.regions[2].bottom_y, 960);
}

TEST(Paginator, BreaksOnEmptyPages) {
    Paginator one_column = make();
    EXPECT_TRUE(one_column.column_break());  // opens the first page only
    EXPECT_EQ(one_column.opened_pages.size(), 1u);
    EXPECT_TRUE(one_column.column_break());
    EXPECT_EQ(one_column.opened_pages.size(), 1u);
    EXPECT_EQ(one_column.section_break(), 1u);
    EXPECT_EQ(one_column.opened_pages.size(), 1u);

    Paginator two_columns = make(ColumnLayout{.count = 2, .gap = 24});
    two_columns.place_fragment(lines_fragment(0, 1, 20), 20, 0, 0);
    EXPECT_FALSE(two_columns.column_break());
    EXPECT_EQ(two_columns.current_region().column_index, 1u);
    EXPECT_TRUE(two_columns.column_break());
    EXPECT_EQ(two_columns.opened_pages.size(), 2u);
    // Columns are recorded on the pages opened with them.
    EXPECT_EQ(two_columns.opened_pages[1].columns->count, 2);
    EXPECT_EQ(make().column_layout(), std::nullopt);
}

TEST(Paginator, SettingsForTheNextPage) {
    Paginator paginator = make();
    paginator.place_fragment(lines_fragment(0, 1, 20), 20, 0, 0);
    // Not applied now, so not tested now.
    ASSERT_TRUE(
        paginator.apply_section_settings(PageMargins{-600, 96, -600, 96}, false, Size{816, 1056}));
    EXPECT_EQ(paginator.opened_pages[0].margins.top, 96);
    EXPECT_EQ(paginator.apply_section_settings(PageMargins{600, 96, 600, 96}, true, Size{816, 1056})
                  .error()
                  .message,
              "Paginator: section page size and margins yield no content area");
}

TEST(Paginator, ImmediateSettingsRefitAFreshPage) {
    Paginator paginator = make();
    paginator.open_page();
    ASSERT_TRUE(
        paginator.apply_section_settings(PageMargins{-50, 10, 70, 10}, true, Size{500, 700}));
    EXPECT_EQ(paginator.opened_pages[0].size, (Size{500, 700}));
    EXPECT_EQ(paginator.opened_pages[0].margins.top, 50);
    EXPECT_EQ(paginator.regions[0].cursor_y, 50);
    EXPECT_EQ(paginator.regions[0].bottom_y, 630);
    EXPECT_EQ(paginator.column_width, 480);
}

TEST(Paginator, FlowPushedBelowABand) {
    struct Case {
        const char* name;
        double band_top;
        double band_bottom;
        bool pushed;
        double y;  // of the paragraph afterwards
    };
    const Case cases[] = {
        {"band over the first line", 96, 146, true, 146},
        {"band below the first line", 150, 200, false, 96},
        {"band above the paragraph", 40, 90, false, 96},
        {"pushed past the region bottom", 96, 800, false, 96},
    };
    for (const auto& c : cases) {
        Paginator paginator = make();
        paginator.place_fragment(lines_fragment(0, 10, 20), 200, 0, 0);
        EXPECT_EQ(paginator.push_flow_below(0, c.band_top, c.band_bottom), c.pushed) << c.name;
        EXPECT_EQ(fragment_head(paginator.opened_pages[0].fragments[0]).y, c.y) << c.name;
        EXPECT_EQ(paginator.regions[0].cursor_y, c.y + 200) << c.name;
    }
}

// Bands end the room in the columns they span; overlapping ones are one
// band; one reaching the region's foot ends the column as the foot would.
TEST(Paginator, BandsEndTheRoomOfTheColumnsTheySpan) {
    constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
    Paginator paginator = make(ColumnLayout{.count = 2, .gap = 24});
    paginator.open_page();
    paginator.add_band(0, FlowBand{.top = 200, .bottom = 300, .left = 96, .right = 396});
    paginator.add_band(0, FlowBand{.top = 250, .bottom = 350, .left = 96, .right = 396});
    paginator.add_band(0, FlowBand{.top = 500, .bottom = 500, .left = 0, .right = 816});
    paginator.add_band(0, FlowBand{.top = NOT_A_NUMBER, .bottom = 600, .left = 0, .right = 816});
    paginator.add_band(0, FlowBand{.top = 900, .bottom = 2000, .left = 96, .right = 396});
    ColumnRegion& region = paginator.regions[0];
    ASSERT_EQ(region.bands.size(), 2u);
    const FlowRoom first = paginator.room(region);
    EXPECT_EQ(first.bottom, 200);
    EXPECT_EQ(first.below, 350);
    // Too tall for the room above: below the band, in the same column.
    EXPECT_EQ(paginator.find_room(150), 0u);
    EXPECT_EQ(region.cursor_y, 350);
    EXPECT_EQ(region.column_index, 0u);
    const FlowRoom foot = paginator.room(region);
    EXPECT_EQ(foot.bottom, 900);
    EXPECT_EQ(foot.below, std::nullopt);
    EXPECT_FALSE(paginator.pass_band(region));
    // The bands stand over the first column only.
    paginator.next_column(region);
    EXPECT_EQ(paginator.room(region).bottom, 960);
}

TEST(Paginator, FindRoomMovesOnOrStays) {
    Paginator paginator = make(ColumnLayout{.count = 2, .gap = 24});
    paginator.place_fragment(lines_fragment(0, 1, 800), 800, 0, 0);
    // Taller than a column: the next column, at once.
    EXPECT_EQ(paginator.find_room(2000), 0u);
    EXPECT_EQ(paginator.current_region().column_index, 1u);
    // Nothing stands in the column yet: it stays and overflows.
    paginator.current_region().cursor_y = paginator.current_region().top_y;
    EXPECT_EQ(paginator.find_room(2000), 0u);
    // Non-finite and negative heights count as 0.
    EXPECT_EQ(paginator.find_room(-5), 0u);
    EXPECT_EQ(paginator.find_room(std::numeric_limits<double>::quiet_NaN()), 0u);
}

}  // namespace
}  // namespace docx_layout
