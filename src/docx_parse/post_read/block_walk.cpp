/*
 * Walks the block tree depth first with an explicit stack of frames, each a block list and the
 * index of its next block, visiting paragraphs and descending into content controls and table
 * cells.
 */
#include "docx_parse/post_read/block_walk.hpp"

#include <cstddef>
#include <utility>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_parse {
namespace {

struct Frame {
    std::vector<BlockContent>* blocks;
    std::size_t next = 0;
};

}  // namespace

void for_each_paragraph_block(std::vector<BlockContent>& blocks,
                              const std::function<void(BlockContent&)>& visit) {
    std::vector<Frame> stack;
    stack.push_back({&blocks});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.blocks->size()) {
            stack.pop_back();
            continue;
        }
        // The index advances before any push: pushing may move the stack's frames and leave `top`
        // dangling.
        BlockContent& block = (*top.blocks)[top.next++];
        if (std::holds_alternative<Shared<Paragraph>>(block.value)) {
            visit(block);
            continue;
        }
        if (auto* sdt = std::get_if<Shared<BlockSdt>>(&block.value)) {
            // Pushed on top, the control's content finishes before the following siblings, keeping
            // document order.
            stack.push_back({&sdt->make_mut().content});
            continue;
        }
        // Block kinds other than these three are passed over.
        if (auto* table = std::get_if<Shared<Table>>(&block.value)) {
            // Cells are pushed last to first so they pop in document order.
            auto& rows = table->make_mut().rows;
            for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
                for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell) {
                    stack.push_back({&cell->content});
                }
            }
        }
    }
}

}  // namespace docx_parse
