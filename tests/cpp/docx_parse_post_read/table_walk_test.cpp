#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/table.hpp"
#include "docx_parse/post_read/comment_ranges.hpp"
#include "docx_parse/post_read/repeated_para_ids.hpp"

namespace docx_parse {
namespace {

BlockContent paragraph(std::string para_id, std::optional<double> comment_range = std::nullopt) {
    Paragraph p;
    p.paraId = std::move(para_id);
    if (comment_range) p.content.push_back({CommentRange{"commentRangeStart", *comment_range, {}}});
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

const Paragraph& cell_paragraph(const BlockContent& block, std::size_t cell) {
    return *as_paragraph(as_table(block)->rows[0].cells[cell].content[0]);
}

TEST(TableWalk, CellsAreVisitedInOrderAndCopiedOnWrite) {
    std::vector<BlockContent> body{paragraph("00000001"),
                                   table({paragraph("00000002", 5), paragraph("00000001", 6)})};
    const std::vector<BlockContent> other_holder = body;

    ParaIdSet seen;
    mark_repeated_para_ids_in_blocks(body, seen);
    EXPECT_FALSE(cell_paragraph(body[1], 0).repeatedParaId);
    EXPECT_TRUE(cell_paragraph(body[1], 1).repeatedParaId.value_or(false));
    EXPECT_FALSE(cell_paragraph(other_holder[1], 1).repeatedParaId);

    prune_comment_ranges(body, {6});
    EXPECT_TRUE(cell_paragraph(body[1], 0).content.empty());
    EXPECT_EQ(cell_paragraph(body[1], 1).content.size(), 1u);
    EXPECT_EQ(cell_paragraph(other_holder[1], 0).content.size(), 1u);
}

}  // namespace
}  // namespace docx_parse
