/*
 * Tests read_table and read_blocks on table markup: column widths, widening of lone cells, rows
 * and cells inside wrappers, tracked row and cell changes, and parse limits. try_read parses a
 * fragment under a ContentFixture's limits and reads it with that fixture's context, so the
 * fixture's budget can be inspected afterwards. table_of uses a fresh fixture and turns a failed
 * read into a test failure plus an empty Table. A lowered limit is expected to end the read with
 * an error naming that limit instead of returning a table.
 */
#include <gtest/gtest.h>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/content/table_reader.hpp"
#include "docx_parse_content/content_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::ContentFixture;
using tdx_test::parse_fragment;

// The same fixture supplies the limits for parsing and the context for reading. Nesting level 0
// and recorded rendered breaks are passed every time.
std::expected<Table, DocxReadError> try_read(std::string_view inner, ContentFixture& fixture) {
    auto xml = parse_fragment("w:tbl", inner, fixture.limits);
    return read_table(xml.root(), fixture.context, 0, RenderedBreaks::Recorded);
}

// A failure reports its message and returns an empty Table, so the caller continues on empty data.
Table table_of(std::string_view inner) {
    ContentFixture fixture;
    auto table = try_read(inner, fixture);
    EXPECT_TRUE(table) << (table ? "" : table.error().message());
    return table ? std::move(*table) : Table{};
}

// Every column is 1000 wide, so cases differ only in the column count.
std::string grid(int columns) {
    std::string xml = "<w:tblGrid>";
    for (int i = 0; i < columns; ++i) xml += R"(<w:gridCol w:w="1000"/>)";
    return xml + "</w:tblGrid>";
}

constexpr std::string_view THREE_CELLS =
    "<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>";

// Widths are kept only when every gridCol has one, so a missing w:w drops the list. Other children
// are skipped, and 2000.7 truncates to 2000.
TEST(TableGrid, ColumnWidths) {
    EXPECT_EQ(table_of(R"(<w:tblGrid><w:gridCol w:w="0"/><w:gridCol/></w:tblGrid>)").columnWidths,
              std::nullopt);
    EXPECT_EQ(
        table_of(R"(<w:tblGrid><w:gridCol w:w="0"/><w:x/><w:gridCol w:w="2000.7"/></w:tblGrid>)")
            .columnWidths,
        (std::vector<double>{0, 2000}));
    EXPECT_EQ(table_of("").columnWidths, std::nullopt);
    EXPECT_TRUE(table_of("").rows.empty());
}

// A row's lone cell is widened to span the grid columns left after gridBefore and gridAfter. An
// explicit gridSpan, a vMerge cell, or a single free column leaves the span as written.
TEST(TableGrid, LoneCellsSpanTheColumnsLeftToCells) {
    struct Case {
        std::string name;
        std::string rows;
        int columns;
        std::optional<double> span;        // of the lone cell in the last row
        std::optional<std::string> merge;  // its vMerge
    };
    // Traces: 3 columns less gridBefore 1 gives span 2; less gridAfter 2 leaves 1, so no span is
    // set; an explicit span of 2 stays although 3 columns are free.
    const Case cases[] = {
        {"widened", std::string(THREE_CELLS) + "<w:tr><w:tc><w:p/></w:tc></w:tr>", 3, 3, {}},
        {"merged",
         std::string(THREE_CELLS) + "<w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc></w:tr>",
         3,
         {},
         "continue"},
        {"spanned",
         std::string(THREE_CELLS) +
             R"(<w:tr><w:tc><w:tcPr><w:gridSpan w:val="2"/></w:tcPr><w:p/></w:tc></w:tr>)",
         3,
         2,
         {}},
        {"grid after",
         R"(<w:tr><w:trPr><w:gridAfter w:val="2"/></w:trPr><w:tc><w:p/></w:tc></w:tr>)",
         3,
         {},
         {}},
        {"grid before",
         R"(<w:tr><w:trPr><w:gridBefore w:val="1"/></w:trPr><w:tc><w:p/></w:tc></w:tr>)",
         3,
         2,
         {}},
        {"two columns",
         "<w:tr><w:tc><w:p/></w:tc></w:tr><w:tr><w:tc><w:p/></w:tc></w:tr>",
         2,
         2,
         {}},
        {"one column", "<w:tr><w:tc><w:p/></w:tc></w:tr>", 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table = table_of(grid(c.columns) + c.rows);
        ASSERT_FALSE(table.rows.empty());
        const TableCell& cell = table.rows.back().cells.at(0);
        // A cell without formatting counts as having no span, so both compare equal to an unset
        // expectation.
        std::optional<double> span = cell.formatting ? cell.formatting->gridSpan : std::nullopt;
        EXPECT_EQ(span, c.span);
        EXPECT_EQ(cell.formatting ? cell.formatting->vMerge : std::nullopt, c.merge);
        if (c.columns > 1) {
            EXPECT_TRUE(cell.formatting);  // made even when nothing is set
        }
    }
    // Every row of a two-column grid holding one cell is widened.
    Table both =
        table_of(grid(2) + "<w:tr><w:tc><w:p/></w:tc></w:tr><w:tr><w:tc><w:p/></w:tc></w:tr>");
    // Row 0 is checked too, so widening is not limited to the last row.
    EXPECT_EQ(both.rows[0].cells[0].formatting->gridSpan, 2);
}

// customXml and sdtContent wrappers around rows and cells are read through. The sdt without
// sdtContent adds no row, and the bookmark adds none.
TEST(TableRows, WrappersContentControlsAndEmptyCells) {
    ContentFixture fixture;
    auto table = try_read(R"(<w:customXml><w:tr><w:tc><w:tcPr/></w:tc></w:tr></w:customXml>
        <w:sdt><w:sdtContent><w:tr><w:sdt><w:sdtContent><w:tc><w:p/></w:tc></w:sdtContent></w:sdt>
        </w:tr></w:sdtContent></w:sdt>
        <w:sdt><w:tr/></w:sdt><w:bookmarkStart w:id="1"/>)",
                          fixture);
    ASSERT_TRUE(table) << table.error().message();
    ASSERT_EQ(table->rows.size(), 2u);
    ASSERT_EQ(table->rows[0].cells.size(), 1u);
    // The first cell held only tcPr, so the reader supplies one empty paragraph with no formatting
    // or paraId.
    const auto& content = table->rows[0].cells[0].content;
    ASSERT_EQ(content.size(), 1u);
    const Paragraph* empty = as_paragraph(content[0]);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->content.empty() && !empty->formatting && !empty->paraId);
    EXPECT_EQ(table->rows[1].cells.size(), 1u);
    using Counter = ParseBudget::Counter;
    // Each counter rises once per item read; the bookmark and the contentless sdt add nothing.
    EXPECT_EQ(fixture.budget->used(Counter::Tables), 1u);
    EXPECT_EQ(fixture.budget->used(Counter::TableRows), 2u);
    EXPECT_EQ(fixture.budget->used(Counter::TableCells), 2u);
    EXPECT_EQ(fixture.budget->used(Counter::Blocks), 2u);  // the made paragraph and the read one
    EXPECT_EQ(fixture.budget->used(Counter::Paragraphs), 2u);
}

// tblPr holds only a change, so the previous justification is read while the table's own
// formatting stays unset.
TEST(TableRows, StructuralChangesAndPropertyChanges) {
    Table table =
        table_of(R"(<w:tblPr><w:tblPrChange w:id="9"><w:tblPr><w:jc w:val="center"/></w:tblPr>
        </w:tblPrChange></w:tblPr>
        <w:tr><w:trPr><w:del w:id="1"/><w:ins w:id="2" w:author="B"/>
          <w:trPrChange w:id="3"><w:trPr><w:cantSplit/></w:trPr></w:trPrChange></w:trPr>
          <w:tc><w:tcPr><w:cellMerge w:id="4" w:vMerge="restart" w:vMergeOrig="cont"/></w:tcPr><w:p/></w:tc>
          <w:tc><w:tcPr><w:cellDel/><w:cellIns/></w:tcPr><w:p/></w:tc>
          <w:tc><w:tcPr><w:tcW w:w="5"/><w:tcPrChange w:id="5"/><w:tcPrChange w:id="6"/></w:tcPr>
          <w:p/></w:tc></w:tr>)");
    ASSERT_TRUE(table.propertyChanges);
    EXPECT_EQ(table.propertyChanges->at(0).previousFormatting->justification, "center");
    EXPECT_EQ(table.formatting, std::nullopt);
    // Inserted and deleted: the deletion is the mark, the insertion kept
    // beside it.
    const TableRow& row = table.rows.at(0);
    ASSERT_TRUE(row.structuralChange);
    EXPECT_EQ(row.structuralChange->type, "tableRowDeletion");
    EXPECT_EQ(row.structuralChange->info.id, 1);
    EXPECT_EQ(row.insertion, (TrackedChangeInfo{2, "B", std::nullopt}));
    ASSERT_TRUE(row.propertyChanges);
    EXPECT_EQ(row.propertyChanges->at(0).previousFormatting->cantSplit, true);
    const auto& merge = row.cells.at(0).structuralChange;
    ASSERT_TRUE(merge);
    EXPECT_EQ(merge->type, "tableCellMerge");
    // The written restart is not carried into vMerge, while vMergeOrig keeps cont as written.
    EXPECT_EQ(merge->vMerge, std::nullopt);
    EXPECT_EQ(merge->vMergeOrig, "cont");
    EXPECT_EQ(row.cells.at(1).structuralChange->type, "tableCellDeletion");
    // cellDel with cellIns follows the row rule: the deletion is the mark, and the insertion is
    // kept beside it.
    EXPECT_TRUE(row.cells.at(1).insertion);
    ASSERT_TRUE(row.cells.at(2).propertyChanges);
    // Two tcPrChange elements give two changes. The second's currentFormatting is the cell's
    // formatting.
    EXPECT_EQ(row.cells.at(2).propertyChanges->size(), 2u);
    EXPECT_EQ(row.cells.at(2).propertyChanges->at(1).currentFormatting, row.cells.at(2).formatting);
}

// Only one insertion and one deletion are read; further marks (a second
// insertion, a merge beside an insertion) go back as written.
TEST(TableRows, MarksBeyondThoseReadAreKeptAsWritten) {
    Table table = table_of(R"(<w:tr><w:trPr><w:ins w:id="1"/><w:ins w:id="2"/></w:trPr>
          <w:tc><w:tcPr><w:cellIns w:id="3"/><w:cellMerge w:id="4"/></w:tcPr><w:p/></w:tc></w:tr>
        <w:tr><w:trPr><w:del w:id="5"/><w:del w:id="6"/><w:ins w:id="7"/></w:trPr>
          <w:tc><w:p/></w:tc></w:tr>)");
    const TableRow& twice = table.rows.at(0);
    EXPECT_EQ(twice.structuralChange->type, "tableRowInsertion");
    EXPECT_EQ(twice.structuralChange->info.id, 1);
    // With no deletion, the first insertion is itself the mark, so the separate insertion slot
    // stays empty.
    EXPECT_FALSE(twice.insertion);
    ASSERT_TRUE(twice.formatting && twice.formatting->extraElements);
    EXPECT_EQ(*twice.formatting->extraElements,
              std::vector<std::string>{R"(<w:ins w:id="2"/>)"});
    const TableCell& cell = twice.cells.at(0);
    EXPECT_EQ(cell.structuralChange->type, "tableCellInsertion");
    ASSERT_TRUE(cell.formatting && cell.formatting->extraElements);
    EXPECT_EQ(*cell.formatting->extraElements,
              std::vector<std::string>{R"(<w:cellMerge w:id="4"/>)"});

    const TableRow& both = table.rows.at(1);
    // Deletion 5 is the mark, insertion 7 sits beside it, and deletion 6 goes back as markup.
    EXPECT_EQ(both.structuralChange->info.id, 5);
    EXPECT_EQ(both.insertion->id, 7);
    ASSERT_TRUE(both.formatting && both.formatting->extraElements);
    EXPECT_EQ(*both.formatting->extraElements,
              std::vector<std::string>{R"(<w:del w:id="6"/>)"});
}

// Each case lowers one limit. Nesting 0 rejects any table, one row rejects a second, one cell
// rejects a second, and no paragraphs rejects an empty cell because the reader supplies one. No
// tables rejects even an empty table.
TEST(TableLimits, FailuresNameTheirLimit) {
    struct Case {
        std::string name;
        ParseLimits limits;
        std::string_view inner;
        std::string_view limit;
    };
    ParseLimits no_nesting;
    no_nesting.nesting_depth = 0;
    ParseLimits one_row;
    one_row.table_rows = 1;
    ParseLimits one_cell;
    one_cell.table_cells = 1;
    ParseLimits no_paragraphs;
    no_paragraphs.paragraphs = 0;
    ParseLimits no_tables;
    no_tables.tables = 0;
    const Case cases[] = {
        {"nesting", no_nesting, "<w:tr><w:tc><w:p/></w:tc></w:tr>", "nestingDepth"},
        {"rows", one_row, "<w:tr/><w:tr/>", "tableRows"},
        {"cells", one_cell, "<w:tr><w:tc/><w:tc/></w:tr>", "tableCells"},
        {"empty cell", no_paragraphs, "<w:tr><w:tc/></w:tr>", "paragraphs"},
        {"tables", no_tables, "", "tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFixture fixture(c.limits);
        auto table = try_read(c.inner, fixture);
        ASSERT_FALSE(table);
        // The error is compared whole, both the part name and the limit name.
        EXPECT_EQ(table.error(), budget_limit_error("word/document.xml", c.limit));
    }
}

// A table nested in another table inside a header root. Its paragraph's run opens with a page
// break, yet renderedPageBreakBefore stays unset in this reading.
TEST(TableBlocks, NestedTablesAndHeaderFlag) {
    ContentFixture fixture;
    auto xml = parse_fragment("w:hdr", R"(<w:tbl><w:tr><w:tc>
        <w:tbl><w:tr><w:tc><w:p><w:r><w:br w:type="page"/><w:t>x</w:t></w:r></w:p></w:tc></w:tr></w:tbl>
        </w:tc></w:tr></w:tbl>)");
    auto blocks = read_blocks(fixture.context, xml.root(), 0, RenderedBreaks::Ignored);
    ASSERT_TRUE(blocks) << blocks.error().message();
    const Table* outer = as_table(blocks->at(0));
    ASSERT_TRUE(outer);
    // Each level is reached by index and checked by ASSERT before the next access, so a wrong
    // block kind stops the test before a null is used.
    const Table* inner = as_table(outer->rows.at(0).cells.at(0).content.at(0));
    ASSERT_TRUE(inner);
    const Paragraph* p = as_paragraph(inner->rows.at(0).cells.at(0).content.at(0));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->renderedPageBreakBefore, std::nullopt);
}

}  // namespace
}  // namespace docx_parse
