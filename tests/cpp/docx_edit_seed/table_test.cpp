/*
 * Checks how tables in the parsed model become seeded records: vertical merges and kept cells,
 * clamped grid numbers, cell and nested-table story names, row revision marks, the style ancestor
 * chain, cell fill colours, cell attributes and paragraph properties from table style regions.
 * Most tests build JSON text, call one seeding function directly, and compare printed results.
 * Layout calls take the output of kept_cells, so the kept-cell list is computed before
 * table_layout. The seeding tests instead run a whole package through seed_test::seeded and
 * inspect the stories, records and story paths it produces.
 */
#include <gtest/gtest.h>

#include "docx_edit/seed/cell_fill.hpp"
#include "docx_edit/seed/table_cells.hpp"
#include "docx_edit/seed/table_grid.hpp"
#include "seed_fixture.hpp"

namespace docx_edit::seed {
namespace {

using seed_test::J;
using seed_test::T;

// Splices raw formatting JSON text, unescaped, into a tableCell object, so the argument must
// itself be valid JSON.
std::string cell(const char* formatting) {
    return std::string(R"({"type":"tableCell","formatting":)") + formatting + "}";
}

TEST(TableGrid, VerticalMergesAndKeptCells) {
    const JsonValue table = J(R"({"rows":[
        {"cells":[)" + cell(R"({"vMerge":"restart"})") +
                              "," + cell("{}") + R"(]},
        {"cells":[)" + cell(R"({"vMerge":"continue"})") +
                              "," + cell("{}") + R"(]},
        {"cells":[)" + cell(R"({"vMerge":"continue"})") +
                              "," + cell("{}") + R"(]}]})");
    // A restart followed by two continues in column 0 gives the restart cell a span of 3 rows.
    // kept_cells then drops column 0 from rows 1 and 2 and keeps only column 1 there.
    const MergeSpanMap merges = resolve_cell_merges(table);
    EXPECT_EQ(merges.at({0, 0}), (CellMerge{3, false}));
    EXPECT_TRUE(merges.at({1, 0}).continued);
    EXPECT_TRUE(merges.at({2, 0}).continued);
    EXPECT_EQ(kept_cells(table), (KeptCells{{0, 1}, {1}, {1}}));

    const JsonValue only_continue =
        J(R"({"rows":[{"cells":[)" + cell(R"({"vMerge":"restart"})") + R"(]},{"cells":[)" +
          cell(R"({"vMerge":"continue"})") + "]}]}");
    // Here the continue cell is the only cell of its row. Unlike the three-row case above, the
    // expected span stays 1 and that cell is still kept.
    EXPECT_EQ(resolve_cell_merges(only_continue).at({0, 0}), (CellMerge{1, false}));
    EXPECT_EQ(kept_cells(only_continue), (KeptCells{{0}, {0}}));

    const JsonValue orphan =
        J(R"({"rows":[{"cells":[)" + cell("{}") + "," + cell(R"({"vMerge":"continue"})") + "]}]}");
    // A continue with no restart above it is not merged away. It stays in the kept list, gets its
    // own r0c1 story, and the layout still reports it as a Continue merge.
    EXPECT_EQ(kept_cells(orphan), (KeptCells{{0, 1}}));
    const TableLayout layout = table_layout(orphan, "body", 0, kept_cells(orphan));
    EXPECT_EQ(layout.rows[0].cells[1].story, "body:t0:r0c1");
    EXPECT_EQ(layout.rows[0].cells[1].vertical_merge, VerticalMerge::Continue);
}

TEST(TableGrid, NumbersAreBounded) {
    const JsonValue table = J(R"({"columnWidths":[1,2,3,4,5],"rows":[
        {"formatting":{"gridBefore":-3,"gridAfter":1.7},"cells":[)" +
                              cell(R"({"gridSpan":70000})") + "," + cell(R"({"gridSpan":0})") +
                              "," + cell(R"({"gridSpan":"2"})") + R"(]},
        {"cells":[1]}]})");
    // Layout clamps each number. gridBefore -3 becomes 0, gridAfter 1.7 becomes 1, span 70000
    // becomes 65535, span 0 becomes 1, and the string "2" counts as span 1. So cell 1 sits at
    // 65535 and cell 2 at 65536, and 65536 + 1 + gridAfter 1 gives 65538 grid columns.
    const KeptCells kept = kept_cells(table);
    // "s" is the story prefix and 2 the table index, which yields cell stories such as s:t2:r0c2.
    const TableLayout layout = table_layout(table, "s", 2, kept);
    ASSERT_EQ(layout.rows.size(), 2u);
    const RowLayout& row = layout.rows[0];
    EXPECT_EQ(row.grid_before, 0u);
    EXPECT_EQ(row.grid_after, 1u);
    EXPECT_EQ(row.cells[0].grid_span, 65535u);
    EXPECT_EQ(row.cells[1].grid_span, 1u);
    EXPECT_EQ(row.cells[1].column, 65535u);
    EXPECT_EQ(row.cells[2].column, 65536u);
    EXPECT_EQ(layout.grid_columns, 65538u);
    EXPECT_EQ(row.cells[2].story, "s:t2:r0c2");
    EXPECT_EQ(layout.rows[1].cells.size(), 1u);  // ragged rows stay ragged
    // In the merge map a span of 0 takes no width and 70000 stays as is.
    const MergeSpanMap merges = resolve_cell_merges(table);
    // Trace: -3 before counts as 0, 70000 + 0 puts the third cell at column 70000, its non-numeric
    // span adds 1, and gridAfter adds 1, giving 70002.
    EXPECT_TRUE(merges.contains({0, 70000}));
    EXPECT_EQ(row_grid_columns(table), 70002u);
}

TEST(TableSeeding, NamesRecordsAndSubStories) {
    // Styles A and B form a cycle through basedOn, and style T adds a top border. Settings supply
    // compatibility mode 15. The first row holds a cell with a nested table plus a cell spanning
    // two columns, and the second row has no cells.
    const auto out = seed_test::seeded(R"({"package":{
        "styles":{"styles":[{"styleId":"A","basedOn":"B","type":"table"},{"styleId":"B","basedOn":"A"},
                            {"styleId":"T","basedOn":"A","type":"table","tblPr":{"borders":{"top":{"style":"single"}}}}]},
        "settings":{"compatibilityFlags":{"compatibilityMode":15}},
        "document":{"content":[{"type":"table","formatting":{"styleId":"T","bidi":"yes","cellMargins":
            {"start":{"value":100},"end":{"value":200}}},"columnWidths":[2000,1000,1000],"propertyChanges":[],
            "rows":[{"cells":[{"type":"tableCell","content":[{"type":"table","rows":[{"cells":[{}]}]}]},
                              {"type":"tableCell","formatting":{"gridSpan":2}}]},
                    {"formatting":{"header":0}}]}]}}})");
    std::vector<std::string> names;
    for (const SeedStory& story : out.session.stories) names.push_back(story.name);
    // Stories come depth first: the first cell, then the table nested in it, then the second cell,
    // then the filler cell of the empty row.
    EXPECT_EQ(names, (std::vector<std::string>{"body", "body:t0:r0c0", "body:t0:r0c0:t0:r0c0",
                                               "body:t0:r0c1", "body:t0:r1c0"}));
    const AttributeMap& table = out.session.stories[0].items[0].embed()->record;
    const JsonValue& tbl_pr = *table.find("tblPr");
    // Starting from T, the chain is A then B and stops when A would repeat. It is listed with the
    // farthest ancestor first.
    EXPECT_EQ(T(*tbl_pr.find("_originalFormatting")->find("styleCascade")),
              R"({"basedOnStyleIds":["B","A"],"selectedStyleId":"T"})");
    // bidi is on, so the start margin of 100 goes to the right and the end margin of 200 to the
    // left.
    EXPECT_EQ(T(*tbl_pr.find("cellMargins")), R"({"left":200,"right":100})");
    EXPECT_EQ(T(*tbl_pr.find("bidi")), "true");
    EXPECT_EQ(T(*tbl_pr.find("compatibilityMode")), "15");
    // An empty propertyChanges list produces no tblPrChange.
    EXPECT_EQ(tbl_pr.find("tblPrChange"), nullptr);
    EXPECT_EQ(T(*table.find("grid")), "[2000,1000,1000]");
    const JsonValue& rows = *table.find("rows");
    const JsonValue& first = rows.as_array()[0].find("cells")->as_array()[0];
    EXPECT_EQ(T(*first.find("story")), R"("body:t0:r0c0")");
    // Widths are percentages of the grid total of 4000. The first cell is 2000 of 4000, which is
    // 50, and the second cell spans 1000 + 1000, also 50.
    EXPECT_EQ(T(*first.find("tcPr")->find("width")), "50.0");
    // The top border of table style T reaches the cell's own tcPr.
    EXPECT_EQ(T(*first.find("tcPr")->find("borders")), R"({"top":{"style":"single"}})");
    EXPECT_EQ(T(*rows.as_array()[0].find("cells")->as_array()[1].find("tcPr")->find("width")),
              "50.0");
    // header 0 is read as false, and the raw row formatting is kept under _originalFormatting.
    EXPECT_EQ(T(*rows.as_array()[1].find("trPr")),
              R"({"_originalFormatting":{"header":0},"isHeader":false})");
    // The row without cells gets one filler cell across the grid.
    EXPECT_EQ(T(*rows.as_array()[1].find("cells")->as_array()[0].find("tcPr")->find("colspan")),
              "3.0");
    EXPECT_EQ(
        out.session.story_paths.at("body:t0:r0c0:t0:r0c0"),
        (StoryPath{path_step::Body{}, path_step::Block{0}, path_step::Row{0}, path_step::Cell{0},
                   path_step::Block{0}, path_step::Row{0}, path_step::Cell{0}}));
    // The filler cell's story is named but gets no story path.
    EXPECT_FALSE(out.session.story_paths.contains("body:t0:r1c0"));
    // Layouts are recorded for nested tables too, keyed by the cell story plus the table index.
    EXPECT_TRUE(out.package.seeded_context.table_layouts.contains("body:t0:r0c0:t0"));
    EXPECT_FALSE(out.session.styles.current_cell_style);
}

// A row one reviewer inserted and another deleted carries both marks, so
// that neither the accepted nor the original view shows it.
TEST(TableSeeding, RowInsertedAndDeletedCarriesBothMarks) {
    const auto out = seed_test::seeded(R"({"package":{"document":{"content":[{"type":"table",
        "rows":[{"cells":[{}],"structuralChange":{"type":"tableRowDeletion","info":{"id":2,"author":"B"}},
                 "insertion":{"id":1,"author":"A","date":"2024"}},
                {"cells":[{}],"structuralChange":{"type":"tableRowInsertion","info":{"id":3,"author":"A"}}}]}]}}})");
    const AttributeMap& table = out.session.stories[0].items[0].embed()->record;
    const auto& rows = table.find("rows")->as_array();
    const JsonValue& both = *rows[0].find("trPr");
    // The row's insertion field becomes trIns, carrying its date, and the deletion in
    // structuralChange becomes trDel. Both marks sit on the same trPr.
    EXPECT_EQ(T(*both.find("trIns")), R"({"author":"A","date":"2024","revisionId":1})");
    EXPECT_EQ(T(*both.find("trDel")), R"({"author":"B","revisionId":2})");
    // A row insertion given through structuralChange also becomes trIns, but here the row carries
    // no date and gets no trDel.
    EXPECT_EQ(T(*rows[1].find("trPr")->find("trIns")),
              R"({"author":"A","revisionId":3})");
    EXPECT_EQ(rows[1].find("trPr")->find("trDel"), nullptr);
}

TEST(TableSeeding, AncestorChainKeepsTheNearest32) {
    // Builds a chain of 41 styles, S0 to S40, each based on the one before it.
    std::string styles = R"({"styles":[{"styleId":"S0","type":"table"})";
    for (int i = 1; i <= 40; ++i)
        styles += ",{\"styleId\":\"S" + std::to_string(i) + "\",\"basedOn\":\"S" +
                  std::to_string(i - 1) + "\"}";
    styles += "]}";
    const auto out = seed_test::seeded(
        R"({"package":{"styles":)" + styles +
        R"(,"document":{"content":[{"type":"table","formatting":{"styleId":"S40"}}]}}})");
    const JsonValue& cascade = *out.session.stories[0]
                                    .items[0]
                                    .embed()
                                    ->record.find("tblPr")
                                    ->find("_originalFormatting")
                                    ->find("styleCascade");
    const auto& ids = cascade.find("basedOnStyleIds")->as_array();
    // Only the 32 nearest ancestors of S40 are kept, S39 down to S8, and they are listed farthest
    // first.
    ASSERT_EQ(ids.size(), 32u);
    EXPECT_EQ(T(ids[0]), R"("S8")");
    EXPECT_EQ(T(ids[31]), R"("S39")");
}

TEST(CellFill, ThemeTintShadeAndRgb) {
    const JsonValue theme = J(R"({"colorScheme":{"accent1":"4472C4"}})");
    struct Case {
        const char* fill;
        bool with_theme;
        const char* resolved;
    };
    // A tint with a shade gives the tint-only result. An unreadable tint leaves the scheme colour.
    // auto true gives no fill, while auto 0 does not count. With a themeColor named, a given rgb
    // beats the scheme: it is padded with zeros on the left or cut to six digits, and a non-hex
    // value becomes 000000. A theme name missing from the scheme with no rgb also gives 000000. A
    // bare rgb is only upper-cased and stripped of "#", and "auto" gives no fill.
    for (const Case& c : std::initializer_list<Case>{
             {R"({"themeColor":"accent1"})", true, "4472C4"},
             {R"({"themeColor":"accent1","themeTint":"99"})", true, "8FAADC"},
             {R"({"themeColor":"accent1","themeShade":"40"})", true, "111D31"},
             {R"({"themeColor":"accent1","themeTint":"99","themeShade":"40"})", true, "8FAADC"},
             {R"({"themeColor":"accent1","themeTint":"x1"})", true, "4472C4"},
             {R"({"themeColor":"accent1","auto":true})", true, ""},
             {R"({"themeColor":"accent1","auto":0})", true, "4472C4"},
             {R"({"themeColor":"tx1","rgb":"1F1F1F"})", true, "1F1F1F"},
             {R"({"themeColor":"tx1"})", true, "000000"},
             {R"({"themeColor":"Accent1","rgb":"abc"})", true, "000ABC"},
             {R"({"themeColor":"accent7","rgb":"ABCDEFGH"})", true, "ABCDEF"},
             {R"({"themeColor":"accent7","rgb":"zz0000"})", true, "000000"},
             {R"({"themeColor":"accent1","rgb":"#ff00aa"})", false, "FF00AA"},
             {R"({"rgb":"abc"})", false, "ABC"},
             {R"({"rgb":"auto"})", false, ""},
         }) {
        const JsonValue formatting = J(std::string(R"({"shading":{"fill":)") + c.fill + "}}");
        // value_or("") maps "no fill" to the empty expected string.
        EXPECT_EQ(resolve_cell_fill(&formatting, c.with_theme ? &theme : nullptr).value_or(""),
                  c.resolved)
            << c.fill;
    }
}

TEST(CellAttributes, SpansWidthsMarginsAndMarkers) {
    // The context supplies what the cell JSON lacks: row span, a percentage width, direction and
    // header status.
    CellGridContext context;
    context.row_span = 2;
    context.width_percent = 25.0;
    context.bidi = true;
    context.header = true;
    const TableCellSeed seeded = table_cell_attributes(
        J(R"({"formatting":{"gridSpan":3,"margins":{"start":{"value":100},"end":{"value":200}}},
              "structuralChange":{"type":"tableCellMerge","vMergeOrig":""},"propertyChanges":[],"content":[]})"),
        context);
    // gridSpan 3 becomes colspan 3.0, and bidi swaps start and end into right and left. A
    // tableCellMerge change with an empty vMergeOrig becomes a merge marker with vMerge "cont" and
    // null revision info. The width comes from the context as 25 pct, and the raw formatting is
    // kept.
    EXPECT_EQ(
        T(seeded.attributes),
        R"({"_originalFormatting":{"gridSpan":3,"margins":{"end":{"value":200},"start":{"value":100}}},)"
        R"("cellMarker":{"info":{"author":null,"date":null,"revisionId":null},"kind":"merge","vMerge":"cont"},)"
        R"("colspan":3.0,"header":true,"margins":{"left":200,"right":100},"noWrap":false,"rowspan":2,)"
        R"("width":25.0,"widthType":"pct"})");
    // A cell with empty content is given one empty paragraph.
    EXPECT_EQ(T(JsonValue(platform::json::Array(seeded.content.begin(), seeded.content.end()))),
              R"([{"content":[],"type":"paragraph"}])");

    const JsonValue borders =
        J(R"({"top":"T","bottom":"B","left":"L","right":"R","insideH":"H","insideV":"V"})");
    // A default context takes the table's inside borders for a cell's shared edges.
    CellGridContext middle;
    middle.table_borders = &borders;
    // The cell's own top border and its diagonal pass through. The bottom edge comes from insideH
    // and both side edges from insideV, and the cell's dxa width does not affect borders.
    EXPECT_EQ(
        T(*table_cell_attributes(
               J(R"({"formatting":{"borders":{"top":"own","tl2br":"x"},"width":{"value":2400,"type":"dxa"}}})"),
               middle)
               .attributes.find("borders")),
        R"({"bottom":"H","left":"V","right":"V","tl2br":"x","top":"own"})");
}

TEST(TableStyleParagraphs, LookBandsAndCorners) {
    const JsonValue style = J(R"({"pPr":{"base":1},"tblStylePr":[
        {"type":"firstRow","pPr":{"c":"firstRow"}},{"type":"firstCol","pPr":{"c":"firstCol"}},
        {"type":"nwCell","pPr":{"c":"nwCell"}},{"type":"band1Horz","pPr":{"c":"band1Horz"}},
        {"type":"band2Horz","pPr":{"c":"band2Horz"}},{"type":"band1Vert","pPr":{"c":"band1Vert"}},
        {"type":"lastRow","pPr":{"c":"lastRow"}}]})");
    // The arguments are row index, start and end grid columns, and a count of 3. The lambda
    // returns the "c" marker of the chosen region, or "-" when there is none.
    auto condition = [&](const char* table, std::uint64_t row, std::uint64_t start,
                         std::uint64_t end) {
        auto result = conditional_paragraph_properties(J(table), &style, row, start, end, 3);
        const JsonValue* c = result ? result->find("c") : nullptr;
        return c ? std::string(c->as_string()) : std::string("-");
    };
    const char* four_rows = R"({"rows":[{},{},{},{}]})";
    // With no look given, the first row and first column both apply, and the corner cell gets
    // nwCell ahead of either.
    EXPECT_EQ(condition(four_rows, 0, 0, 1), "nwCell");
    EXPECT_EQ(condition(four_rows, 0, 1, 2), "firstRow");
    // Horizontal bands count from the row after the first row, so rows 1, 2 and 3 alternate band1,
    // band2, band1.
    EXPECT_EQ(condition(four_rows, 1, 1, 2), "band1Horz");
    EXPECT_EQ(condition(four_rows, 2, 1, 2), "band2Horz");
    EXPECT_EQ(condition(four_rows, 3, 1, 2), "band1Horz");
    // gridBefore 2 moves this cell off the first grid column, so firstCol does not apply and the
    // row band does.
    EXPECT_EQ(condition(R"({"rows":[{},{"formatting":{"gridBefore":2}}]})", 1, 0, 1), "band1Horz");
    // An unreadable look value leaves neither first-row nor first-column formatting on the corner
    // cell, which falls to the first vertical band.
    EXPECT_EQ(condition(R"({"formatting":{"look":{"value":"zz"}},"rows":[{},{}]})", 0, 0, 1),
              "band1Vert");
    // The explicit firstRow false is what row 0 follows, so it is treated as a band row.
    EXPECT_EQ(
        condition(R"({"formatting":{"look":{"value":"04A0","firstRow":false}},"rows":[{},{}]})", 0,
                  1, 2),
        "band1Horz");
    // With band size 2, rows 1 and 2 form band1 and rows 3 and 4 form band2, so row 4 gets
    // band2Horz.
    EXPECT_EQ(
        condition(
            R"({"formatting":{"look":{"firstRow":true},"styleRowBandSize":2},"rows":[{},{},{},{},{},{}]})",
            4, 1, 2),
        "band2Horz");
    EXPECT_EQ(condition(R"({"formatting":{"look":{"lastRow":true}},"rows":[{},{}]})", 1, 1, 2),
              "lastRow");
    const JsonValue bare = J(R"({"pPr":{"c":"own"}})");
    // A style without tblStylePr still yields its own paragraph properties.
    EXPECT_EQ(T(*conditional_paragraph_properties(J(four_rows), &bare, 0, 0, 1, 3)),
              R"({"c":"own"})");
    // Without a style there are no conditional properties.
    EXPECT_FALSE(conditional_paragraph_properties(J(four_rows), nullptr, 0, 0, 1, 3));
}

}  // namespace
}  // namespace docx_edit::seed
