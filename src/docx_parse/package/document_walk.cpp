#include "docx_parse/package/document_walk.hpp"

#include <cstddef>
#include <type_traits>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_parse {
namespace {

struct Frame {
    const std::vector<BlockContent>* blocks;
    std::size_t next = 0;
};

// Walks the blocks depth first without recursion, handing paragraphs and
// tables to `visit` in document order.
template <class Visit>
void walk_blocks(const std::vector<BlockContent>& blocks, Visit&& visit) {
    std::vector<Frame> stack;
    stack.push_back({&blocks});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.blocks->size()) {
            stack.pop_back();
            continue;
        }
        const BlockContent& block = (*top.blocks)[top.next++];
        if (const Paragraph* paragraph = as_paragraph(block)) {
            visit(paragraph);
            continue;
        }
        if (auto* sdt = std::get_if<Shared<BlockSdt>>(&block.value)) {
            stack.push_back({&sdt->get().content});
            continue;
        }
        if (auto* table = std::get_if<Shared<Table>>(&block.value)) {
            visit(&table->get());
            // Cells are pushed last to first so they pop in document order.
            const auto& rows = table->get().rows;
            for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
                for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell) {
                    stack.push_back({&cell->content});
                }
            }
        }
    }
}

}  // namespace

void collect_paragraphs(const std::vector<BlockContent>& blocks,
                        std::vector<const Paragraph*>& out) {
    walk_blocks(blocks, [&](const auto* item) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*item)>, Paragraph>)
            out.push_back(item);
    });
}

void collect_tables(const std::vector<BlockContent>& blocks, std::vector<const Table*>& out) {
    walk_blocks(blocks, [&](const auto* item) {
        if constexpr (!std::is_same_v<std::remove_cvref_t<decltype(*item)>, Paragraph>)
            out.push_back(item);
    });
}

}  // namespace docx_parse
