/*
 * Gathers paragraph and table pointers from a block list in the order walk_blocks visits blocks,
 * keeping each visited block whose kind matches. Both functions append to the caller's vector and
 * leave its existing entries in place.
 */
#include "docx_parse/package/document_walk.hpp"

#include <variant>

#include "docx_parse/model/block_walk.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_parse {

void collect_paragraphs(const std::vector<BlockContent>& blocks,
                        std::vector<const Paragraph*>& out) {
    walk_blocks(blocks, [&](const BlockContent& block) {
        if (const Paragraph* paragraph = as_paragraph(block)) out.push_back(paragraph);
    });
}

void collect_tables(const std::vector<BlockContent>& blocks, std::vector<const Table*>& out) {
    walk_blocks(blocks, [&](const BlockContent& block) {
        if (const auto* table = std::get_if<Shared<Table>>(&block.value))
            out.push_back(&table->get());
    });
}

}  // namespace docx_parse
