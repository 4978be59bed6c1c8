// Tables, block content controls and breaks between paragraphs in the
// structured export: grids read back from the package with their vertical
// merges, grids built from the editing model's spans, tracked tables under
// each revision view, and the span readers.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "docx_edit/export_walk/table_projection.hpp"
#include "walk_fixture.hpp"

using namespace docx_edit;
using platform::crdt::Array;
using platform::crdt::Value;
using platform::crdt::ValueMap;
using walk_test::body;
using walk_test::paragraph;
using walk_test::read_export;
using walk_test::seeded_doc;

namespace {

// Default export options, changed only in the revision view.
ValidatedExportOptions view(RevisionView revision_view) {
    ValidatedExportOptions out;
    out.revision_view = revision_view;
    return out;
}

// Matches a diagnostic by its whole message text, not by a prefix.
bool has_message(const DocxStructuredContent& result, std::string_view message) {
    for (const Diagnostic& d : result.diagnostics)
        if (d.message == message) return true;
    return false;
}

// `formatting` is raw JSON member text pasted inside the cell's formatting braces. An empty string
// gives an empty formatting object.
std::string cell(const std::string& formatting, const std::string& para_id,
                 const std::string& text) {
    return R"({"type":"tableCell","formatting":{)" + formatting + R"(},"content":[)" +
           paragraph(para_id, text) + "]}";
}

// Each row string already holds its comma-separated cells. Only the rows are joined here.
std::string table(const std::vector<std::string>& rows) {
    std::string out = R"({"type":"table","rows":[)";
    for (std::size_t i = 0; i < rows.size(); ++i)
        out += (i > 0 ? std::string(",") : std::string()) + R"({"cells":[)" + rows[i] + "]}";
    return out + "]}";
}

// For a block that is not a table, the test records a failure and returns a static empty table.
// The caller can then keep indexing without a dangling reference, and its own checks fail in turn.
const TableData& table_of(const Block& block) {
    const auto* data = std::get_if<TableBlock>(&block.kind);
    if (data == nullptr) {
        ADD_FAILURE() << "not a table block";
        static const TableData none;
        return none;
    }
    return data->table;
}

// A "table" record placed before the first paragraph of the body.
void insert_table(EditingDoc& doc, Array rows, platform::crdt::Attrs attrs = {}) {
    auto text = doc.story_text("body");
    ASSERT_TRUE(text.has_value());
    auto txn = doc.transact(EditOrigin::Local);
    // Every insert goes at offset 0, so a later table ends up before the earlier ones. In
    // TrackedTablesPerView, the deleted table is first.
    auto record = text->insert_embed(txn, 0, attrs);
    ASSERT_TRUE(record.has_value());
    record->set(txn, "_kind", Value("table"));
    record->set(txn, "rows", Value(std::move(rows)));
}

// Builds a row with the given trPr and `cells` empty cell maps.
Value row(ValueMap properties, std::size_t cells) {
    Array list(cells, Value(ValueMap{}));
    return Value(
        ValueMap{{"trPr", Value(std::move(properties))}, {"cells", Value(std::move(list))}});
}

}  // namespace

TEST(ExportTables, VerticalMergesFromThePackageGrid) {
    auto doc = seeded_doc(
        body(table({cell(R"("vMerge":"restart")", "A", "a") + "," + cell("", "B", "b"),
                    cell(R"("vMerge":"continue")", "C", "") + "," + cell("", "D", "d"),
                    cell(R"("vMerge":"continue")", "E", "") + "," + cell("", "F", "f")}) +
             "," + paragraph("P", "after")));
    ASSERT_TRUE(doc);
    const auto result = read_export(*doc, view(RevisionView::Accepted));
    const auto& blocks = result.stories.at(0).blocks;
    ASSERT_GE(blocks.size(), 1u);
    const TableData& data = table_of(blocks[0]);
    // Two grid columns come from two cells per row. None of the cells sets a gridSpan.
    EXPECT_EQ(data.grid_columns, 2u);
    ASSERT_EQ(data.rows.size(), 3u);
    const TableCell& origin = data.rows[0].cells.at(0);
    // The restart cell spans all three rows, because both cells below it continue the merge.
    EXPECT_EQ(origin.row_span, 3u);
    EXPECT_EQ(origin.vertical_merge, VerticalMerge::Restart);
    ASSERT_EQ(origin.blocks.size(), 1u);
    for (std::size_t r : {1u, 2u}) {
        const TableCell& continued = data.rows[r].cells.at(0);
        EXPECT_EQ(continued.row_span, 0u);
        EXPECT_EQ(continued.vertical_merge, VerticalMerge::Continue);
        // Continuation cells carry no story and no blocks. Their content lives only in the origin
        // cell.
        EXPECT_EQ(continued.story, std::nullopt);
        EXPECT_TRUE(continued.blocks.empty());
        // Continuation cells share the table's own anchor, not an anchor of their own.
        EXPECT_EQ(continued.anchor, blocks[0].anchor);
        EXPECT_EQ(continued.merge_origin, (CellPosition{0, 0}));
        // A continuation still takes its grid column, so the cell beside it stays at column 1.
        EXPECT_EQ(data.rows[r].cells.at(1).column, 1u);
    }
    EXPECT_EQ(blocks[0].anchor, (Anchor{TableAnchor{"body", 0}}));
}

TEST(ExportTables, ContinueWithoutAnOriginIsACellOfItsOwn) {
    auto doc =
        seeded_doc(body(table({cell(R"("vMerge":"restart")", "A", "a") + "," + cell("", "B", "b"),
                               cell(R"("vMerge":"continue","gridSpan":2)", "C", "c")}) +
                        "," + paragraph("P", "after")));
    ASSERT_TRUE(doc);
    const auto result = read_export(*doc, view(RevisionView::Accepted));
    const TableData& data = table_of(result.stories.at(0).blocks.at(0));
    ASSERT_EQ(data.rows.size(), 2u);
    const TableCell& own = data.rows[1].cells.at(0);
    EXPECT_EQ(own.vertical_merge, VerticalMerge::None);
    EXPECT_EQ(own.row_span, 1u);
    EXPECT_EQ(own.grid_span, 2u);
    // With no cell joining it, the restart cell keeps a row span of 1.
    EXPECT_EQ(data.rows[0].cells[0].row_span, 1u);
    EXPECT_TRUE(has_message(result,
                            "The cell at row 1, column 0 continues a vertical merge no cell above "
                            "starts, so it is exported as a cell of its own."));
}

TEST(ExportTables, TrackedTablesPerView) {
    auto doc = seeded_doc(body(paragraph("P", "p")));
    ASSERT_TRUE(doc);
    insert_table(*doc, Array{row({}, 1)});
    // This deleted table lands at offset 0, ahead of the plain table, which moves to offset 1.
    insert_table(*doc, Array{row({}, 1)}, {{"del", Value(ValueMap{{"id", Value(1)}})}});
    const auto accepted = read_export(*doc, view(RevisionView::Accepted));
    const auto& blocks = accepted.stories.at(0).blocks;
    ASSERT_EQ(blocks.size(), 2u);
    // The accepted view drops the deleted table. The remaining block is anchored at offset 1, the
    // plain table's own position.
    EXPECT_EQ(blocks[0].anchor, (Anchor{TableAnchor{"body", 1}}));
    EXPECT_TRUE(std::holds_alternative<TableBlock>(blocks[0].kind));

    const auto markup = read_export(*doc, view(RevisionView::Markup));
    const auto* unsupported =
        std::get_if<UnsupportedBlock>(&markup.stories.at(0).blocks.at(0).kind);
    ASSERT_NE(unsupported, nullptr);
    // In markup view, a deleted table is not projected as a grid. It comes out as an unsupported
    // w:tbl block.
    EXPECT_EQ(unsupported->element, "w:tbl");

    auto rows = seeded_doc(body(paragraph("P", "p")));
    ASSERT_TRUE(rows);
    // The second row is marked as an inserted row.
    insert_table(*rows, Array{row({}, 1), row({{"trIns", Value(ValueMap{{"id", Value(2)}})}}, 1)});
    const auto tracked = read_export(*rows, view(RevisionView::Markup));
    EXPECT_TRUE(std::holds_alternative<UnsupportedBlock>(tracked.stories.at(0).blocks.at(0).kind));
    EXPECT_TRUE(has_message(
        tracked, "Tracked row insertions and deletions cannot be attributed in the markup view."));
    const auto original = read_export(*rows, view(RevisionView::Original));
    EXPECT_EQ(table_of(original.stories.at(0).blocks.at(0)).rows.size(), 1u);
    // The accepted view keeps both rows.
    EXPECT_EQ(table_of(read_export(*rows, view(RevisionView::Accepted)).stories.at(0).blocks.at(0))
                  .rows.size(),
              2u);
}

TEST(ExportTables, ModelSpansAndTheirContinuations) {
    auto doc = seeded_doc(body(paragraph("P", "p")));
    ASSERT_TRUE(doc);
    auto spanned =
        Value(ValueMap{{"tcPr", Value(ValueMap{{"colspan", Value(2)}, {"rowspan", Value(3)}})}});
    auto plain = Value(ValueMap{});
    auto make_row = [](Array cells) { return Value(ValueMap{{"cells", Value(std::move(cells))}}); };
    // Row 0 has a cell spanning two columns and three rows, plus a plain cell, so the grid is
    // three columns wide. Rows 1 and 2 each hold one plain cell.
    insert_table(*doc, Array{make_row({spanned, plain}), make_row({plain}), make_row({plain})});
    const auto result = read_export(*doc, view(RevisionView::Accepted));
    const TableData& data = table_of(result.stories.at(0).blocks.at(0));
    EXPECT_EQ(data.grid_columns, 3u);
    ASSERT_EQ(data.rows.size(), 3u);
    EXPECT_EQ(data.rows[0].cells[0].row_span, 3u);
    EXPECT_EQ(data.rows[0].cells[0].vertical_merge, VerticalMerge::Restart);
    for (std::size_t r : {1u, 2u}) {
        // Each lower row gains a continuation cell, two columns wide at column 0, ahead of its own
        // plain cell. The plain cell is pushed to column 2.
        ASSERT_EQ(data.rows[r].cells.size(), 2u);
        EXPECT_EQ(data.rows[r].cells[0].vertical_merge, VerticalMerge::Continue);
        EXPECT_EQ(data.rows[r].cells[0].grid_span, 2u);
        EXPECT_EQ(data.rows[r].cells[0].merge_origin, (CellPosition{0, 0}));
        EXPECT_EQ(data.rows[r].cells[1].column, 2u);
    }
}

TEST(ExportTables, SpanReading) {
    struct Case {
        Value value;
        std::uint32_t colspan;
    };
    const std::vector<Case> cases = {
        {Value("3.7"), 3}, {Value(0), 1},          {Value(-4), 1},  {Value("abc"), 1},
        {Value(true), 1},  {Value(100000), 65535}, {Value(2.9), 2}, {Value(nullptr), 1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ValueMap cell{{"tcPr", Value(ValueMap{{"colspan", cases[i].value}})}};
        EXPECT_EQ(walk::cell_span(cell, "colspan"), cases[i].colspan) << i;
    }
    // Grid counts read text too ("7" gives 7). A negative count, or no formatting map, gives 0.
    const ValueMap formatting{{"gridBefore", Value(-2)}, {"gridAfter", Value("7")}};
    EXPECT_EQ(walk::grid_count(&formatting, "gridBefore"), 0u);
    EXPECT_EQ(walk::grid_count(&formatting, "gridAfter"), 7u);
    EXPECT_EQ(walk::grid_count(nullptr, "gridAfter"), 0u);

    const ValueMap agreeing{
        {"_originalFormatting",
         Value(ValueMap{{"gridSpan", Value(2.0)}, {"vMerge", Value(nullptr)}})},
        {"tcPrChange", Value(Array{Value(ValueMap{
                           {"previousFormatting", Value(ValueMap{{"gridSpan", Value(2.0)}})}})})}};
    // A null vMerge in the original is treated like an absent one, and gridSpan agrees at 2.0. The
    // change therefore alters neither key.
    EXPECT_FALSE(walk::tracked_change_alters(agreeing, "tcPrChange", {"gridSpan", "vMerge"}));
    const ValueMap lacking{
        {"_originalFormatting", Value(ValueMap{{"gridSpan", Value(2)}})},
        {"tcPrChange", Value(Array{Value(ValueMap{{"previousFormatting", Value(ValueMap{})}})})}};
    // previousFormatting lacks gridSpan while the original has one, so the change counts as
    // altering it.
    EXPECT_TRUE(walk::tracked_change_alters(lacking, "tcPrChange", {"gridSpan", "vMerge"}));
}

TEST(ExportBlockEmbeds, ControlsAndBreaks) {
    auto doc = seeded_doc(
        body(R"({"type":"blockSdt","properties":{"tag":"t","sdtType":"richText"},"content":[)" +
             paragraph("A", "a") + "," + paragraph("B", "b") + "]}," + paragraph("P", "p")));
    ASSERT_TRUE(doc);
    const auto result = read_export(*doc, view(RevisionView::Accepted));
    const auto& blocks = result.stories.at(0).blocks;
    ASSERT_GE(blocks.size(), 2u);
    const auto* control = std::get_if<ContentControlBlock>(&blocks[0].kind);
    ASSERT_NE(control, nullptr) << result.to_json();
    EXPECT_EQ(control->control.tag, "t");
    ASSERT_TRUE(control->story.has_value());
    EXPECT_EQ(control->blocks.size(), 2u);
    // The control gets a story of its own, and its anchor names both the body and that story.
    EXPECT_EQ(blocks[0].anchor, (Anchor{ControlAnchor{"body", *control->story}}));
    // Inner block ids extend the control block's id, with ".b0" for the first block inside it.
    EXPECT_EQ(control->blocks.at(0).id, blocks[0].id + ".b0");
}

TEST(ExportTables, NestingStopsAt32Levels) {
    auto nested = [](int levels) {
        std::string content = paragraph("I", "inner");
        for (int i = 0; i < levels; ++i)
            content = table({R"({"type":"tableCell","content":[)" + content + "]}"});
        return body(content + "," + paragraph("P", "after"));
    };
    // Each table is one level: the innermost cells of 32 tables are read,
    // those of a 33rd are not.
    for (int levels : {32, 33}) {
        auto doc = seeded_doc(nested(levels));
        ASSERT_TRUE(doc) << levels;
        const auto result = read_export(*doc, view(RevisionView::Accepted));
        const Block* block = &result.stories.at(0).blocks.at(0);
        for (int i = 1; i < levels; ++i)
            block = &table_of(*block).rows.at(0).cells.at(0).blocks.at(0);
        const auto& innermost = table_of(*block).rows.at(0).cells.at(0);
        // At 33 levels, the innermost table is still exported, but its cell is left empty.
        EXPECT_EQ(innermost.blocks.size(), levels == 32 ? 1u : 0u) << levels;
        EXPECT_EQ(has_message(result, "Content nested more than 32 levels deep is not exported."),
                  levels == 33);
    }
}
