#include "docx_edit/seed/record_blocks.hpp"

#include <variant>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/table_json.hpp"

namespace docx_edit::seed {

namespace {

namespace model = docx_parse;

// A non-empty text in one of its runs makes the paragraph visible whatever
// else it holds.
bool holds_text(const model::Paragraph& paragraph) {
    for (const model::ParagraphContent& element : paragraph.content) {
        const auto* run = std::get_if<model::Run>(&element.value);
        if (!run) continue;
        for (const model::RunContent& content : run->content) {
            const auto* text = std::get_if<model::RunText>(&content);
            if (text && !text->text.empty()) return true;
        }
    }
    return false;
}

bool is_visible_block(const model::BlockContent& block) {
    if (const model::Paragraph* paragraph = model::as_paragraph(block);
        paragraph && holds_text(*paragraph))
        return true;
    if (const model::Table* table = model::as_table(block)) {
        // No block lies below a text, so a table's or a control's own parts
        // and the blocks it holds can be asked apart.
        for (const model::TableRow& row : table->rows)
            for (const model::TableCell& cell : row.cells)
                if (has_visible_blocks(cell.content)) return true;
        return has_visible_content(model::TABLE_WITHOUT_CELL_CONTENT.to_value(*table));
    }
    if (const auto* control = std::get_if<model::Shared<model::BlockSdt>>(&block.value))
        return has_visible_blocks(control->get().content) ||
               has_visible_content(model::BLOCK_SDT_WITHOUT_CONTENT.to_value(control->get()));
    return has_visible_content(model::BLOCK_CONTENT.to_value(block));
}

}  // namespace

bool has_visible_blocks(std::span<const model::BlockContent> blocks) {
    for (const model::BlockContent& block : blocks)
        if (is_visible_block(block)) return true;
    return false;
}

}  // namespace docx_edit::seed
