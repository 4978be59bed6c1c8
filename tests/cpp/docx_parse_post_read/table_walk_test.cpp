/*
 * Tests walking blocks nested in tables and content controls. The repeated-paraId and
 * comment-range passes must reach paragraphs in table cells in document order and must not change
 * a table another holder shares. walk_blocks visits blocks depth first, can stop on request and
 * returns the path to the block it stopped on; block_at_path_mut then edits that block without
 * touching a snapshot taken earlier.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/block_walk.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/post_read/comment_ranges.hpp"
#include "docx_parse/post_read/repeated_para_ids.hpp"

namespace docx_parse {
namespace {

// When a range id is given, the paragraph holds a comment-range start with that id, which
// prune_comment_ranges can keep or remove.
BlockContent table_paragraph(std::string para_id,
                             std::optional<double> comment_range = std::nullopt) {
    Paragraph p;
    p.paraId = std::move(para_id);
    if (comment_range)
        p.content.push_back(
            {CommentRange{docx_parse::CommentRangeKind::Start, *comment_range, {}}});
    return make_block(std::move(p));
}

// A one-row table whose cells hold the given blocks, one block per cell.
BlockContent table(std::vector<BlockContent> cells) {
    Table t;
    t.rows.emplace_back();
    for (BlockContent& block : cells) {
        TableCell cell;
        cell.content.push_back(std::move(block));
        t.rows.back().cells.push_back(std::move(cell));
    }
    return make_block(std::move(t));
}

// Returns the paragraph in the given cell of the first row; the block, the cell and its first
// block must all exist.
const Paragraph& cell_paragraph(const BlockContent& block, std::size_t cell) {
    return *as_paragraph(as_table(block)->rows[0].cells[cell].content[0]);
}

TEST(TableWalk, CellsAreVisitedInOrderAndCopiedOnWrite) {
    std::vector<BlockContent> body{
        table_paragraph("00000001"),
        table({table_paragraph("00000002", 5), table_paragraph("00000001", 6)})};
    // Shares the table with body, so the tests have a second holder to check against.
    const std::vector<BlockContent> other_holder = body;

    ParaIdSet seen;
    mark_repeated_para_ids_in_blocks(body, seen);
    // The first cell's 00000002 is new; the second cell's 00000001 repeats the paragraph before
    // the table, so only that one is marked.
    EXPECT_FALSE(cell_paragraph(body[1], 0).repeatedParaId);
    EXPECT_TRUE(cell_paragraph(body[1], 1).repeatedParaId.value_or(false));
    EXPECT_FALSE(cell_paragraph(other_holder[1], 1).repeatedParaId);

    // As the expectations show, range 6 is kept and the start of range 5 is removed from the first
    // cell.
    prune_comment_ranges(body, {6});
    EXPECT_TRUE(cell_paragraph(body[1], 0).content.empty());
    EXPECT_EQ(cell_paragraph(body[1], 1).content.size(), 1u);
    EXPECT_EQ(cell_paragraph(other_holder[1], 0).content.size(), 1u);
}

BlockContent content_control(std::vector<BlockContent> content) {
    BlockSdt sdt;
    sdt.content = std::move(content);
    return make_block(std::move(sdt));
}

TEST(BlockWalk, DocumentOrderStopAndThePathBack) {
    // p1, [table: cell(p2), cell(sdt(p3, [table: cell(p4)]))], raw, p5
    std::vector<BlockContent> body{
        table_paragraph("1"),
        table({table_paragraph("2"),
               content_control({table_paragraph("3"), table({table_paragraph("4")})})}),
        make_block(RawInlineXml{"<w:customXml/>", std::nullopt}), table_paragraph("5")};
    // The callback runs for paragraphs and tables only: the content control and the raw XML block
    // add nothing to "1T23T45", but their nested content is still walked.
    std::string order;
    walk_blocks(body, [&](const BlockContent& block) {
        order += as_paragraph(block) ? *as_paragraph(block)->paraId : "T";
    });
    EXPECT_EQ(order, "1T23T45");

    const std::vector<BlockContent> snapshot = body;
    // A callback that returns a WalkStep can end the walk; the path comes back only when it stops,
    // so a walk that always continues returns none.
    const auto path = walk_blocks(body, [](const BlockContent& block) {
        const Paragraph* p = as_paragraph(block);
        return p && p->paraId == "4" ? WalkStep::Stop : WalkStep::Continue;
    });
    ASSERT_TRUE(path);
    EXPECT_FALSE(walk_blocks(body, [](const BlockContent&) { return WalkStep::Continue; }));
    // Edits paragraph 4, which sits in a table inside a content control inside a table, through
    // its path; the snapshot still reads 4 afterwards.
    paragraph_make_mut(block_at_path_mut(body, *path))->paraId = "changed";

    std::string changed;
    walk_blocks(body, [&](const BlockContent& block) {
        if (const Paragraph* p = as_paragraph(block)) changed += *p->paraId + " ";
    });
    EXPECT_EQ(changed, "1 2 3 changed 5 ");
    std::string kept;
    walk_blocks(snapshot, [&](const BlockContent& block) {
        if (const Paragraph* p = as_paragraph(block)) kept += *p->paraId;
    });
    EXPECT_EQ(kept, "12345");
}

}  // namespace
}  // namespace docx_parse
