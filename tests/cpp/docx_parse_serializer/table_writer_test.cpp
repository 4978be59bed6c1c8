/*
 * Checks how tables are written: the grid of column widths and the property elements of tables,
 * rows and cells. The grid tests build cells that carry an optional width or span, write the table
 * through write_block, and read back only the gridCol widths as a comma list. The other tests
 * compare the whole written text, so they also fix the order of child elements, which can differ
 * from the order the fields were set in. They also cover rounding, dropped false flags and how
 * tracked changes are written.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "docx_parse/model/table.hpp"
#include "docx_parse/serializer/block.hpp"
#include "docx_parse/serializer/table_properties.hpp"
#include "docx_parse_serializer/writer_results.hpp"

namespace docx_parse::serializer {
namespace {

using writer_test::text_of;

// The type defaults to "dxa", so a bare number comes out as w:type="dxa" wherever the measurement
// is written in full.
TableMeasurement measure(double value, std::string type = "dxa") {
    return {value, std::move(type)};
}

// Formatting is created only when a width or a span is given, so cell(std::nullopt) has no tcPr at
// all; cell(width) leaves gridSpan empty.
TableCell cell(std::optional<double> width, std::optional<double> span = std::nullopt) {
    TableCell c;
    if (width || span) {
        c.formatting = TableCellFormatting{};
        if (width) c.formatting->width = measure(*width);
        c.formatting->gridSpan = span;
    }
    return c;
}

// The `w:tblGrid` of the written table.
std::string grid_of(const Table& table) {
    SerializerContext context;
    std::string text = text_of(write_block(make_block(table), context));
    auto start = text.find("<w:tblGrid>");
    // A table that writes no grid, such as one with no rows, gives an empty string, which the
    // column counter below reads as 0 columns.
    if (start == std::string::npos) return "";
    auto end = text.find("</w:tblGrid>");
    std::string grid;
    // Each `w:w="` between the grid's start and its end tag yields one width; adding 5 skips those
    // five characters, so `<w:gridCol w:w="4680"/>` yields 4680.
    for (auto at = text.find("w:w=\"", start); at < end; at = text.find("w:w=\"", at + 1)) {
        auto close = text.find('"', at + 5);
        if (!grid.empty()) grid += ",";
        grid += text.substr(at + 5, close - at - 5);
    }
    return grid;
}

TEST(TableWriter, GridComputation) {
    Table stored;
    // Every stored column stays, one without a usable width as 0: dropping
    // it would shift the cells that span the grid.
    stored.columnWidths = std::vector<double>{0, 2400.4, -5};
    // Stored widths round to whole numbers (2400.4 to 2400), and 0 or negative ones stay in place
    // as 0.
    EXPECT_EQ(grid_of(stored), "0,2400,0");

    Table by_cells;
    TableRow spanned;
    spanned.cells = {cell(std::nullopt), cell(std::nullopt, 2)};
    TableRow widths;
    widths.cells = {cell(1000), cell(2000), cell(3000)};
    by_cells.rows = {spanned, widths};
    // The first row spans three columns (one plain cell, one spanning two), and the second row's
    // own widths, 1000, 2000 and 3000, fill them.
    EXPECT_EQ(grid_of(by_cells), "1000,2000,3000");

    Table by_total;
    TableRow plain;
    plain.cells = {cell(std::nullopt), cell(std::nullopt), cell(std::nullopt)};
    by_total.rows = {spanned, plain};
    by_total.formatting = TableFormatting{};
    by_total.formatting->width = measure(7000);
    // Without cell widths, the table width of 7000 dxa is shared over three columns: 7000 / 3 is
    // 2333 with 1 left over, which goes to the first column.
    EXPECT_EQ(grid_of(by_total), "2334,2333,2333");
    by_total.formatting->width = measure(5000, "pct");
    // A pct width is not divided like a dxa one: each column gets 3120, 9360 in all, the same
    // total as two default 4680 columns.
    EXPECT_EQ(grid_of(by_total), "3120,3120,3120");

    Table split;
    TableRow wide;
    wide.cells = {cell(3001, 2)};
    split.rows = {wide};
    // One cell of 3001 spanning two columns splits with the odd unit first: 1501 and 1500.
    EXPECT_EQ(grid_of(split), "1501,1500");

    Table unusable;
    unusable.columnWidths = std::vector<double>{0, -1};
    // When no stored width is usable, each stored column gets the default 4680 instead of 0.
    EXPECT_EQ(grid_of(unusable), "4680,4680");
}

// Spans and widths past any real table: the grid made from the cells stops
// at 65535 columns, and numbers past the integer range are held to it.
TEST(TableWriter, HostileSpansAndWidthsStayBounded) {
    // The count is commas plus one, and an empty grid counts as no columns.
    auto columns = [](const std::string& grid) {
        return grid.empty() ? 0 : std::count(grid.begin(), grid.end(), ',') + 1;
    };
    // Both a span of 1e8 and one of 1e300 on each of two cells stop at 65535 columns.
    for (double span : {1e8, 1e300}) {
        Table table;
        TableRow row;
        row.cells = {cell(std::nullopt, span), cell(std::nullopt, span)};
        table.rows = {row};
        EXPECT_EQ(columns(grid_of(table)), 65535) << span;
    }
    Table wide;
    TableRow row;
    row.cells = {cell(1e300), cell(1e30, 2)};
    wide.rows = {row};
    // A width of 1e300 is held to the largest signed 64-bit value. 1e30 over two columns is held
    // to the same value and then split, 4611686018427387904 + 4611686018427387903, with the larger
    // half first.
    EXPECT_EQ(grid_of(wide), "9223372036854775807,4611686018427387904,4611686018427387903");
}

TEST(TableWriter, StructureAndEmptyCells) {
    SerializerContext context;
    // A table with no rows and no formatting writes neither tblPr nor tblGrid.
    EXPECT_EQ(text_of(write_block(make_block(Table{}), context)), "<w:tbl></w:tbl>");

    Table table;
    TableRow row;
    TableCell filled;
    filled.content.push_back(make_block(Paragraph{}));
    row.cells = {TableCell{}, filled};
    table.rows = {row};
    // Once there are rows, an empty tblPr is written. An empty cell gets a self-closing w:p, while
    // a cell holding an empty Paragraph writes it with an end tag. The two columns take the
    // default 4680.
    EXPECT_EQ(text_of(write_block(make_block(table), context)),
              "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"4680\"/><w:gridCol w:w=\"4680\"/>"
              "</w:tblGrid><w:tr><w:tc><w:p/></w:tc><w:tc><w:p></w:p></w:tc></w:tr></w:tbl>");

    // Nested blocks fail the whole table.
    table.rows[0].cells[1].content.push_back(make_block(RawInlineXml{"", std::nullopt}));
    // The failure replaces the whole table's text instead of leaving a partial table, and text_of
    // shows it with the "error: " prefix.
    EXPECT_EQ(
        text_of(write_block(make_block(table), context)),
        "error: canonical encoding failed: replayed fragment must contain exactly one element");
}

TEST(TableProperties, TableElementsAndFirstChange) {
    TableFormatting f;
    f.bidi = false;
    // A false bidi with nothing else set writes no tblPr at all.
    EXPECT_EQ(write_table_properties(&f, nullptr), "");

    f.styleId = "Grid";
    f.width = measure(5000, "pct");
    f.layout = "fixed";
    f.floating = FloatingTableProperties{};
    f.floating->tblpY = 10.5;
    f.look = TableLook{};
    f.look->value = "04A0";
    f.look->firstRow = true;
    f.look->noVBand = false;
    f.cellMargins = CellMargins{};
    f.cellMargins->left = measure(108);
    f.cellMargins->start = measure(99);
    std::vector<TablePropertyChange> changes(2);
    changes[0].info = TrackedChangeInfo{3.5, "  ", std::nullopt};
    changes[1].info = TrackedChangeInfo{1, "B", std::nullopt};
    // Children come out in a fixed order (style, tblpPr, tblW, layout, cell margins, look), not
    // the order set. tblpY 10.5 rounds to 11, and only the left margin of the two set margins is
    // written. Only the first change is written: its id 3.5 becomes 0 and its blank author becomes
    // Unknown.
    EXPECT_EQ(write_table_properties(&f, &changes),
              "<w:tblPr><w:tblStyle w:val=\"Grid\"/><w:tblpPr w:tblpY=\"11\"/><w:tblW w:w=\"5000\" "
              "w:type=\"pct\"/><w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:left w:w=\"108\" "
              "w:type=\"dxa\"/></w:tblCellMar><w:tblLook w:val=\"04A0\" w:firstRow=\"1\" "
              "w:noVBand=\"0\"/><w:tblPrChange w:id=\"0\" w:author=\"Unknown\"><w:tblPr/>"
              "</w:tblPrChange></w:tblPr>");
}

// Skipped grid columns before and after a row's cells shift the cells when
// they are lost; a save used to drop them.
TEST(TableProperties, RowElementsKeepSkippedGridColumns) {
    TableRowFormatting f;
    f.header = true;
    f.cantSplit = false;
    // A true header writes tblHeader, and a false cantSplit writes nothing.
    EXPECT_EQ(write_row_properties(&f, nullptr, nullptr), "<w:trPr><w:tblHeader/></w:trPr>");

    TableRowFormatting shifted;
    shifted.gridBefore = 1;
    shifted.widthBefore = measure(1440);
    shifted.gridAfter = 2;
    shifted.height = measure(400.5);
    shifted.heightRule = "exact";
    TableStructuralChangeInfo inserted{
        "tableRowInsertion", {7, "Ann", std::string("2024")}, {}, {}};
    // gridBefore and gridAfter come before wBefore, then the height (400.5 rounds to 401), then
    // the insertion mark with its date.
    EXPECT_EQ(
        write_row_properties(&shifted, nullptr, &inserted),
        "<w:trPr><w:gridBefore w:val=\"1\"/><w:gridAfter w:val=\"2\"/><w:wBefore w:w=\"1440\" "
        "w:type=\"dxa\"/><w:trHeight w:val=\"401\" w:hRule=\"exact\"/><w:ins w:id=\"7\" "
        "w:author=\"Ann\" w:date=\"2024\"/></w:trPr>");

    // Inserted by one reviewer and deleted by another: both marks, the
    // insertion first.
    TableStructuralChangeInfo deleted{"tableRowDeletion", {8, "Bo", std::nullopt}, {}, {}};
    const TrackedChangeInfo insertion{7, "Ann", std::nullopt};
    // A deletion given with a separate insertion writes w:ins before w:del inside trPr.
    EXPECT_EQ(write_row_properties(nullptr, nullptr, &deleted, &insertion),
              "<w:trPr><w:ins w:id=\"7\" w:author=\"Ann\"/><w:del w:id=\"8\" "
              "w:author=\"Bo\"/></w:trPr>");
    TableStructuralChangeInfo cell_deleted{"tableCellDeletion", {8, "Bo", std::nullopt}, {}, {}};
    // For a cell, the same pair becomes cellIns and cellDel.
    EXPECT_EQ(write_cell_properties(nullptr, nullptr, &cell_deleted, &insertion),
              "<w:tcPr><w:cellIns w:id=\"7\" w:author=\"Ann\"/><w:cellDel w:id=\"8\" "
              "w:author=\"Bo\"/></w:tcPr>");
}

TEST(TableProperties, CellElements) {
    struct Case {
        void (*set)(TableCellFormatting&);
        const char* children;
    };
    const Case cases[] = {
        {[](TableCellFormatting& f) { f.vMerge = "continue"; }, "<w:vMerge/>"},
        {[](TableCellFormatting& f) { f.vMerge = "restart"; }, "<w:vMerge w:val=\"restart\"/>"},
        {[](TableCellFormatting& f) {
             f.conditionalFormat = ConditionalFormatStyle{};
             // oddHBand alone sets the seventh of the twelve digits in the cnfStyle value.
             f.conditionalFormat->oddHBand = true;
         },
         "<w:cnfStyle w:val=\"000000100000\"/>"},
        {[](TableCellFormatting& f) {
             f.conditionalFormat = ConditionalFormatStyle{};
             // A conditional format holding only a false flag writes no cnfStyle, and so no tcPr.
             f.conditionalFormat->firstRow = false;
         },
         ""},
        {[](TableCellFormatting& f) {
             f.borders = Borders{};
             f.borders->top = BorderSpec{"nil", std::nullopt, 4, 0, std::nullopt, std::nullopt};
         },
         // A side that is not drawn keeps the width and space it was written with.
         "<w:tcBorders><w:top w:val=\"nil\" w:sz=\"4\" w:space=\"0\"/></w:tcBorders>"},
        {[](TableCellFormatting& f) {
             f.width = measure(2000);
             f.gridSpan = 2;
             f.noWrap = true;
             f.verticalAlign = "center";
             // A false hideMark adds nothing, unlike a true noWrap.
             f.hideMark = false;
         },
         "<w:tcW w:w=\"2000\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/><w:noWrap/>"
         "<w:vAlign w:val=\"center\"/>"},
        // Digits it could not read go back as written, among the flags.
        {[](TableCellFormatting& f) {
             f.conditionalFormat = ConditionalFormatStyle{};
             f.conditionalFormat->firstRow = true;
             f.conditionalFormat->oddVBand = true;
             f.conditionalFormat->extraAttributes = {{"w:val", "abc"}, {"w:oddVBand", "1"}};
         },
         "<w:cnfStyle w:val=\"abc\" w:oddVBand=\"1\"/>"},
        // A word outside the set, from a model read as JSON, goes back as read.
        {[](TableCellFormatting& f) { f.verticalAlign = "middle"; },
         "<w:vAlign w:val=\"middle\"/>"},
    };
    for (const Case& c : cases) {
        TableCellFormatting f;
        c.set(f);
        std::string expected =
            *c.children ? std::string("<w:tcPr>") + c.children + "</w:tcPr>" : "";
        EXPECT_EQ(write_cell_properties(&f, nullptr, nullptr), expected) << c.children;
    }

    // cellMerge carries the vMerge values from the structural change. It comes before tcPrChange,
    // which wraps the previous formatting in its own tcPr.
    TableStructuralChangeInfo merge{"tableCellMerge", {2, "A", std::nullopt}, "rest", "cont"};
    std::vector<TableCellPropertyChange> changes(1);
    changes[0].info = TrackedChangeInfo{4, "B", std::nullopt};
    changes[0].previousFormatting = TableCellFormatting{};
    changes[0].previousFormatting->noWrap = true;
    EXPECT_EQ(
        write_cell_properties(nullptr, &changes, &merge),
        "<w:tcPr><w:cellMerge w:id=\"2\" w:author=\"A\" w:vMerge=\"rest\" w:vMergeOrig=\"cont\"/>"
        "<w:tcPrChange w:id=\"4\" w:author=\"B\"><w:tcPr><w:noWrap/></w:tcPr></w:tcPrChange>"
        "</w:tcPr>");
}

// Start, end and diagonal sides used to be dropped by a save.
TEST(TableProperties, EverySideOfABorderSetIsWritten) {
    BorderSpec line{"single", std::nullopt, 4, std::nullopt, std::nullopt, std::nullopt};
    TableCellFormatting f;
    f.borders = Borders{};
    f.borders->start = line;
    f.borders->end = line;
    f.borders->tl2br = line;
    f.borders->tr2bl = line;
    f.borders->top = line;
    f.borders->top->color = ColorValue{};
    f.borders->top->color->auto_ = true;
    f.borders->top->frame = true;
    // Sides are written top, start, end, tl2br, tr2bl whatever order they were set in. The auto
    // color comes out as "auto" and frame as "true"; unset space and color are left out.
    EXPECT_EQ(write_cell_properties(&f, nullptr, nullptr),
              "<w:tcPr><w:tcBorders><w:top w:val=\"single\" w:sz=\"4\" w:color=\"auto\" "
              "w:frame=\"true\"/><w:start w:val=\"single\" w:sz=\"4\"/><w:end w:val=\"single\" "
              "w:sz=\"4\"/><w:tl2br w:val=\"single\" w:sz=\"4\"/><w:tr2bl w:val=\"single\" "
              "w:sz=\"4\"/></w:tcBorders></w:tcPr>");
}

}  // namespace
}  // namespace docx_parse::serializer
