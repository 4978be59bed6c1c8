/*
 * Applies contextual spacing to block lists in place. Each neighbouring pair goes through
 * adjust_pair, which zeroes spacing when both blocks share a style key. After the pairs, every
 * table's cells go through adjust_blocks, which recurses into nested tables. The measured list is
 * walked the same way through each entry's `block`.
 */
#include "docx_layout/pagination/paragraph_spacing.hpp"

#include <string_view>
#include <variant>

#include "docx_layout/pagination/block_facts.hpp"

namespace docx_layout::paragraph_spacing {

namespace {

// A non-empty effective style id wins, then the declared style id; a paragraph without attrs, or
// with neither id, gets an empty key.
std::string_view style_key(const ParagraphBlock& paragraph) {
    if (!paragraph.attrs) return {};
    const ParagraphAttrs& attrs = *paragraph.attrs;
    if (attrs.effective_style_id && !attrs.effective_style_id->empty())
        return *attrs.effective_style_id;
    return attrs.style_id ? std::string_view(*attrs.style_id) : std::string_view();
}

bool asks_contextual_spacing(const ParagraphBlock& paragraph) {
    return paragraph.attrs && paragraph.attrs->contextual_spacing.value_or(false) &&
           paragraph.attrs->spacing;
}

// The paragraph a non-floating table opens with: first row, first cell,
// first block.
const ParagraphBlock* leading_cell_paragraph(const TableBlock& table) {
    if (table.floating || table.rows.empty() || table.rows.front().cells.empty()) return nullptr;
    const auto& blocks = table.rows.front().cells.front().blocks;
    if (blocks.empty()) return nullptr;
    return std::get_if<ParagraphBlock>(&blocks.front().kind);
}

void adjust_tables(std::vector<LayoutBlock>& blocks) {
    for (auto& block : blocks) {
        auto* table = std::get_if<TableBlock>(&block.kind);
        if (!table) continue;
        for (auto& row : table->rows)
            for (auto& cell : row.cells) adjust_blocks(cell.blocks);
    }
}

}  // namespace

void adjust_pair(LayoutBlock& first, LayoutBlock& second) {
    auto* a = std::get_if<ParagraphBlock>(&first.kind);
    if (!a) return;
    auto* b = std::get_if<ParagraphBlock>(&second.kind);
    const ParagraphBlock* c = b;
    if (!b) {
        const auto* table = std::get_if<TableBlock>(&second.kind);
        // A table counts as the second block only after an empty paragraph, and is compared
        // through its leading cell paragraph.
        if (!table || !is_empty_paragraph(*a)) return;
        c = leading_cell_paragraph(*table);
        if (!c) return;
    }
    if (style_key(*a) != style_key(*c)) return;
    if (asks_contextual_spacing(*a)) a->attrs->spacing->after = 0.0;
    // Each side answers only for its own flag; a table's cell paragraph is never changed here
    // because `b` is null.
    if (b && asks_contextual_spacing(*b)) b->attrs->spacing->before = 0.0;
}

void adjust_blocks(std::vector<LayoutBlock>& blocks) {
    // Pairs go in order, so a middle paragraph gets its before from one pair and its after from
    // the next.
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) adjust_pair(blocks[i], blocks[i + 1]);
    adjust_tables(blocks);
}

void adjust_measured(std::vector<MeasuredBlock>& blocks) {
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        adjust_pair(blocks[i].block, blocks[i + 1].block);
    for (auto& measured : blocks) {
        auto* table = std::get_if<TableBlock>(&measured.block.kind);
        if (!table) continue;
        for (auto& row : table->rows)
            for (auto& cell : row.cells) adjust_blocks(cell.blocks);
    }
}

}  // namespace docx_layout::paragraph_spacing
