/*
 * Checks the three table merge functions, which combine a base formatting with a derived one field
 * by field. A field the derived side sets replaces the base value, and an unset one keeps it.
 * Nested records such as the look, borders and cell margins are merged inside rather than replaced
 * whole. Both arguments are optional, and merging two absent values gives an absent result.
 */
#include "docx_parse/styles/table_formatting_merge.hpp"

#include <gtest/gtest.h>

namespace docx_parse {
namespace {

// Builds a colour holding only an rgb value, so expected records can be written inline.
ColorValue table_rgb(std::string value) {
    ColorValue color;
    color.rgb = std::move(value);
    return color;
}

TEST(MergeTableFormatting, PerFieldRecordsAndMergedBorders) {
    TableFormatting base;
    base.width = TableMeasurement{5000, "pct"};
    base.look = TableLook{true, true, std::nullopt, std::nullopt, std::nullopt, true, "04A0"};
    base.borders = Borders{};
    base.borders->insideH =
        BorderSpec{"single", table_rgb("FF0000"), 4, std::nullopt, std::nullopt, std::nullopt};
    base.shading = ShadingProperties{std::nullopt, table_rgb("EEEEEE"), "clear"};

    // The derived side leaves most look fields unset, gives the border only a style and gives
    // shading only a theme colour, so each expectation shows which base values come through.
    TableFormatting derived;
    derived.width = TableMeasurement{0, "auto"};
    derived.look = TableLook{std::nullopt, false,        std::nullopt, std::nullopt,
                             std::nullopt, std::nullopt, std::nullopt};
    derived.borders = Borders{};
    derived.borders->insideH =
        BorderSpec{"double", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    ColorValue themed;
    themed.themeColor = "accent1";
    derived.shading = ShadingProperties{std::nullopt, themed, std::nullopt};

    auto merged = merge_table_formatting(base, derived);
    ASSERT_TRUE(merged.has_value());
    EXPECT_EQ(merged->width, (TableMeasurement{0, "auto"}));
    // Only the second look field is set on the derived side, so the base's true, true and 04A0
    // survive around its false.
    EXPECT_EQ(merged->look,
              (TableLook{true, false, std::nullopt, std::nullopt, std::nullopt, true, "04A0"}));
    // The derived border replaces the style with double but keeps the base colour and size 4,
    // because a border merges per field.
    EXPECT_EQ(merged->borders->insideH, (BorderSpec{"double", table_rgb("FF0000"), 4, std::nullopt,
                                                    std::nullopt, std::nullopt}));
    // Table shading merges colour fields, so the rgb fill survives the theme colour.
    ColorValue fill = table_rgb("EEEEEE");
    fill.themeColor = "accent1";
    EXPECT_EQ(merged->shading, (ShadingProperties{std::nullopt, fill, "clear"}));
}

TEST(MergeTableCellFormatting, MarginsPerSide) {
    TableCellFormatting base;
    base.margins = CellMargins{TableMeasurement{10, "dxa"},
                               std::nullopt,
                               TableMeasurement{20, "dxa"},
                               std::nullopt,
                               std::nullopt,
                               std::nullopt};
    base.vMerge = "restart";
    TableCellFormatting derived;
    derived.margins = CellMargins{std::nullopt, std::nullopt, TableMeasurement{30, "dxa"},
                                  std::nullopt, std::nullopt, std::nullopt};
    derived.noWrap = false;
    // Margins merge side by side: top 10 stays from the base, and the third field set to 30
    // replaces the base's 20. vMerge and noWrap come from whichever side sets them.
    auto merged = merge_table_cell_formatting(base, derived);
    ASSERT_TRUE(merged && merged->margins);
    EXPECT_EQ(merged->margins->top, (TableMeasurement{10, "dxa"}));
    EXPECT_EQ(merged->margins->left, (TableMeasurement{30, "dxa"}));
    EXPECT_EQ(merged->vMerge, "restart");
    // An explicit false still counts as set, so it is kept rather than treated as absent.
    EXPECT_EQ(merged->noWrap, false);
}

TEST(MergeTableRowFormatting, SetWins) {
    TableRowFormatting base;
    base.header = true;
    base.gridBefore = 1;
    TableRowFormatting derived;
    derived.header = false;
    auto merged = merge_table_row_formatting(base, derived);
    EXPECT_EQ(merged->header, false);
    EXPECT_EQ(merged->gridBefore, 1);
    // With neither side present there is nothing to merge, and the result stays absent.
    EXPECT_EQ(merge_table_row_formatting(std::nullopt, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace docx_parse
