#pragma once
// The one walk over a story's blocks: paragraphs and tables in document
// order, table cells and block content controls entered in place, preserved
// markup skipped. Iterative, so hostile nesting never reaches the call
// stack, and stoppable. The reading walk leaves shared containers shared;
// the writing walk takes every container on its way for writing (copied
// when shared), so a pass that changes paragraphs in place sees them
// unshared. A lookup that changes one block finds it with the reading walk
// and takes only the containers on its path (`block_at_path_mut`).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_parse {

enum class WalkStep : bool { Continue, Stop };

// One step down from a block list: the block at `index`, and, when the walk
// goes on into that table, the cell entered (`row`, `cell`); a block
// content control is entered without a cell.
struct BlockStep {
    static constexpr std::uint32_t NO_CELL = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t index = 0;
    std::uint32_t row = NO_CELL;
    std::uint32_t cell = NO_CELL;
};

// The steps from a story's block list to one block; the last step names the
// block itself.
using BlockPath = std::vector<BlockStep>;

namespace block_walk_detail {

template <class Blocks>
struct Frame {
    Blocks* blocks;
    std::size_t next = 0;
    // When the block before `next` is a table being walked: the cell to
    // enter next.
    std::size_t row = 0;
    std::size_t cell = 0;
    bool in_table = false;
};

// A visitor takes the block, or the block and the path to it (filled only
// for such visitors, into one buffer the walk reuses).
template <class Visit, class Block, class PathOf>
WalkStep call(Visit& visit, Block& block, PathOf& path_of) {
    if constexpr (std::is_invocable_v<Visit&, Block&, const BlockPath&>) {
        if constexpr (std::is_void_v<std::invoke_result_t<Visit&, Block&, const BlockPath&>>) {
            visit(block, path_of());
            return WalkStep::Continue;
        } else {
            return visit(block, path_of());
        }
    } else if constexpr (std::is_void_v<std::invoke_result_t<Visit&, Block&>>) {
        visit(block);
        return WalkStep::Continue;
    } else {
        return visit(block);
    }
}

template <class Shared>
auto& open(Shared& shared) {
    if constexpr (std::is_const_v<Shared>)
        return shared.get();
    else
        return shared.make_mut();
}

// Walks `blocks` (const or not) and returns the path to the block where the
// visitor stopped, or nothing when it never stopped.
template <class Blocks, class Visit>
std::optional<BlockPath> walk(Blocks& blocks, Visit& visit) {
    using Block = std::conditional_t<std::is_const_v<Blocks>, const BlockContent, BlockContent>;
    std::vector<Frame<Blocks>> stack;
    stack.push_back({&blocks});
    BlockPath steps;
    auto path = [&]() -> const BlockPath& {
        steps.clear();
        for (const auto& frame : stack) {
            BlockStep step{static_cast<std::uint32_t>(frame.next - 1)};
            if (frame.in_table && frame.cell > 0) {
                step.row = static_cast<std::uint32_t>(frame.row);
                step.cell = static_cast<std::uint32_t>(frame.cell - 1);
            }
            steps.push_back(step);
        }
        return steps;
    };
    while (!stack.empty()) {
        auto& top = stack.back();
        if (top.in_table) {
            // Entering the table's cells one by one keeps the stack a path.
            auto& table = open(std::get<Shared<Table>>((*top.blocks)[top.next - 1].value));
            auto& rows = table.rows;
            while (top.row < rows.size() && top.cell == rows[top.row].cells.size()) {
                ++top.row;
                top.cell = 0;
            }
            if (top.row == rows.size()) {
                top.in_table = false;
                continue;
            }
            auto& content = rows[top.row].cells[top.cell++].content;
            stack.push_back({&content});
            continue;
        }
        if (top.next == top.blocks->size()) {
            // The frame below, if any, goes on with its table's next cell.
            stack.pop_back();
            continue;
        }
        Block& block = (*top.blocks)[top.next++];
        if (std::holds_alternative<Shared<Paragraph>>(block.value)) {
            if (call(visit, block, path) == WalkStep::Stop) return path();
            continue;
        }
        if (auto* sdt = std::get_if<Shared<BlockSdt>>(&block.value)) {
            auto& content = open(*sdt).content;
            stack.push_back({&content});
            continue;
        }
        if (std::holds_alternative<Shared<Table>>(block.value)) {
            if (call(visit, block, path) == WalkStep::Stop) return path();
            top.in_table = true;
            top.row = 0;
            top.cell = 0;
        }
    }
    return std::nullopt;
}

}  // namespace block_walk_detail

// Hands every paragraph block and every table block (before its cells) to
// `visit`, in document order. `visit` takes the block, or the block and its
// path (valid for that call only), and returns nothing or a WalkStep; on
// Stop the walk ends and its result is the path to that block.
template <class Visit>
std::optional<BlockPath> walk_blocks(const std::vector<BlockContent>& blocks, Visit&& visit) {
    return block_walk_detail::walk(blocks, visit);
}

// The same walk for writing: every table and content control on the way is
// taken for writing, and `visit` gets the block itself (a visitor changes
// a paragraph through `paragraph_make_mut`; it never replaces a block).
template <class Visit>
std::optional<BlockPath> walk_blocks_mut(std::vector<BlockContent>& blocks, Visit&& visit) {
    return block_walk_detail::walk(blocks, visit);
}

// The block a path names, taking for writing only the tables and content
// controls on the path. The path comes from a walk over these blocks and is
// never empty.
inline BlockContent& block_at_path_mut(std::vector<BlockContent>& blocks, const BlockPath& path) {
    std::vector<BlockContent>* list = &blocks;
    for (std::size_t i = 0;; ++i) {
        BlockContent& block = (*list)[path[i].index];
        if (i + 1 == path.size()) return block;
        if (path[i].cell == BlockStep::NO_CELL)
            list = &std::get<Shared<BlockSdt>>(block.value).make_mut().content;
        else
            list = &std::get<Shared<Table>>(block.value)
                        .make_mut()
                        .rows[path[i].row]
                        .cells[path[i].cell]
                        .content;
    }
}

}  // namespace docx_parse
