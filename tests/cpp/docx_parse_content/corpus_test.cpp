/*
 * Runs the main document body of every corpus file through the block reader. Each file is
 * unzipped, its main part is located and parsed under one default budget, and its body is read.
 * Every table found at any depth is then checked for non-empty cells. Files whose main part has no
 * w:body are skipped without failing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "support/corpus.hpp"

namespace docx_parse {
namespace {

using testing_support::corpus_files;

// Tables at any depth hold rows of cells that each hold at least a block;
// returns how many tables there are.
std::size_t check_tables(const std::vector<BlockContent>& blocks) {
    std::size_t tables = 0;
    // An explicit stack of block lists stands in for recursion; content controls and cells push
    // their inner lists onto it.
    std::vector<const std::vector<BlockContent>*> pending{&blocks};
    while (!pending.empty()) {
        const auto* list = pending.back();
        pending.pop_back();
        for (const BlockContent& block : *list) {
            // Content controls hold their own block lists, which are queued so that tables inside
            // them are checked too.
            if (const auto* sdt = std::get_if<Shared<BlockSdt>>(&block.value))
                pending.push_back(&(*sdt)->content);
            const Table* table = as_table(block);
            if (!table) continue;
            ++tables;
            for (const TableRow& row : table->rows) {
                for (const TableCell& cell : row.cells) {
                    EXPECT_FALSE(cell.content.empty());
                    pending.push_back(&cell.content);
                }
            }
        }
    }
    return tables;
}

// Every body of the corpus reads without error under the default limits,
// its tables into the model.
TEST(Corpus, EveryBodyReads) {
    std::size_t tables = 0;
    auto files = corpus_files();
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        std::string bytes = testing_support::file_bytes(path);
        auto entries = read_zip_container(std::string_view(bytes));
        ASSERT_TRUE(entries) << entries.error().message();
        ParseLimits limits;
        // One budget serves the part lookup, the tree parse and the block read for this file.
        ParseBudget budget(limits);
        auto main_part = find_main_document_part(*entries, budget);
        ASSERT_TRUE(main_part) << main_part.error().message();
        const PackageEntry* entry = find_part_entry_ci(*entries, *main_part);
        ASSERT_NE(entry, nullptr);
        auto tree = read_part_tree(entry->data, *main_part, budget);
        ASSERT_TRUE(tree) << tree.error().message();
        const auto* body = tree->root() ? tree->root()->child("w", "body") : nullptr;
        if (!body) continue;
        std::uint32_t seed = 1;
        BlockReadContext context;
        context.budget = &budget;
        context.seed = &seed;
        context.partName = *main_part;
        auto blocks = read_blocks(context, *body, 0, RenderedBreaks::Recorded);
        ASSERT_TRUE(blocks) << blocks.error().message();
        tables += check_tables(*blocks);
    }
    // The count is summed over all files, so the corpus must hold at least one table for the
    // checks above to have run at all.
    EXPECT_GT(tables, 0u);
}

}  // namespace
}  // namespace docx_parse
