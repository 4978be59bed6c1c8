// Dropping a body: every block goes, in order, whatever its kind, visited
// or not, and a block someone else still holds stays whole with the memory
// it was read into (the sanitizer build checks the reads after the drop,
// and that nothing is left behind).

#include "docx_parse/model/block_release.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "docx_parse/model/body.hpp"
#include "docx_parse/model/table.hpp"
#include "platform/core/record_arena.hpp"

namespace docx_parse {
namespace {

Paragraph paragraph_of(const std::string& text, int runs) {
    Paragraph paragraph;
    paragraph.paraId = "0000ABCD";
    for (int i = 0; i < runs; ++i) {
        Run run;
        run.content.push_back(RunText{.text = text + std::to_string(i)});
        run.content.push_back(RunTab{});
        paragraph.content.push_back(ParagraphContent{std::move(run)});
    }
    return paragraph;
}

BlockContent table_of(const std::string& text) {
    Table table;
    TableRow& row = table.rows.emplace_back();
    TableCell& cell = row.cells.emplace_back();
    cell.content.push_back(make_block(paragraph_of(text, 1)));
    return BlockContent{Shared<Table>::make(std::move(table))};
}

// Blocks of every kind, longer than any look-ahead and shorter than it.
std::vector<BlockContent> blocks_of(std::size_t count) {
    std::vector<BlockContent> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string text = "p" + std::to_string(i);
        switch (i % 5) {
            case 0: blocks.push_back(table_of(text)); break;
            case 1: blocks.push_back(make_block(BlockSdt{})); break;
            case 2: blocks.push_back(make_block(RawInlineXml{.xml = "<w:p/>"})); break;
            default: {
                // Made in a read, most go unvisited: the walk asks only for
                // their start.
                BlockContent block = make_block(paragraph_of(text, static_cast<int>(i % 12)));
                if (i % 7 != 0) std::get<Shared<Paragraph>>(block.value).let_drop_with_arena();
                blocks.push_back(std::move(block));
                break;
            }
        }
    }
    return blocks;
}

TEST(BlockRelease, DropsEveryBlockAndSparesTheOnesHeldElsewhere) {
    for (const std::size_t count : {0u, 1u, 3u, 9u, 40u}) {
        SCOPED_TRACE(count);
        std::vector<BlockContent> kept;
        std::optional<DocumentBody> body;
        {
            platform::ArenaRead read;
            body.emplace();
            body->content = blocks_of(count);
            for (std::size_t i = 0; i < count; i += 4) kept.push_back(body->content[i]);
        }
        if (count > 3) {
            EXPECT_TRUE(std::get<Shared<Paragraph>>(body->content[3].value).drops_unvisited());
        }
        // Moved, the body keeps its blocks; dropped, it lets go of each.
        {
            const DocumentBody moved = std::move(*body);
            body.reset();
            EXPECT_EQ(moved.content.size(), count);
        }
        for (std::size_t k = 0; k < kept.size(); ++k)
            EXPECT_EQ(kept[k], blocks_of(4 * k + 1).back()) << 4 * k;

        std::vector<BlockContent> list = std::move(kept);
        release_blocks(list);
        EXPECT_TRUE(list.empty());
    }
}

}  // namespace
}  // namespace docx_parse
