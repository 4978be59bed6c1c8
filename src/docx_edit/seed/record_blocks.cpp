#include "docx_edit/seed/record_blocks.hpp"

#include <algorithm>
#include <optional>
#include <variant>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/model_json/block_json.hpp"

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

// The parts of a table around its cells' blocks hold "type" words only in
// measures, structural changes and property changes. A property change
// named "text" is not looked below, as has_visible_content reads its JSON
// form.
bool shows(const std::optional<model::TableMeasurement>& measure) {
    return measure && is_visible_type(measure->type);
}

bool shows(const model::CellMargins* margins) {
    return margins && (shows(margins->top) || shows(margins->bottom) || shows(margins->left) ||
                       shows(margins->right) || shows(margins->start) || shows(margins->end));
}

bool shows(const model::TableFormatting& formatting) {
    return shows(formatting.width) || shows(formatting.cellSpacing) || shows(formatting.indent) ||
           shows(formatting.cellMargins ? &*formatting.cellMargins : nullptr);
}

bool shows(const model::TableRowFormatting& formatting) {
    return shows(formatting.height) || shows(formatting.widthBefore) ||
           shows(formatting.widthAfter);
}

bool shows(const model::TableCellFormatting& formatting) {
    return shows(formatting.width) || shows(formatting.margins ? &*formatting.margins : nullptr);
}

template <class Change>
bool shows(const platform::Boxed<std::vector<Change>>& changes) {
    if (!changes) return false;
    return std::ranges::any_of(*changes, [](const Change& change) {
        if (change.type == "text") return false;
        return is_visible_type(change.type) ||
               (change.previousFormatting && shows(*change.previousFormatting)) ||
               (change.currentFormatting && shows(*change.currentFormatting));
    });
}

bool shows(const platform::Boxed<model::TableStructuralChangeInfo>& change) {
    return change && is_visible_type(change->type);
}

// has_visible_content of the table's JSON form without its cells' blocks.
bool table_parts_show(const model::Table& table) {
    if ((table.formatting && shows(*table.formatting)) || shows(table.propertyChanges))
        return true;
    return std::ranges::any_of(table.rows, [](const model::TableRow& row) {
        if ((row.formatting && shows(*row.formatting)) || shows(row.propertyChanges) ||
            shows(row.structuralChange))
            return true;
        return std::ranges::any_of(row.cells, [](const model::TableCell& cell) {
            return (cell.formatting && shows(*cell.formatting)) || shows(cell.propertyChanges) ||
                   shows(cell.structuralChange);
        });
    });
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
        return table_parts_show(*table);
    }
    // A control's properties and wrappers, and raw markup, name no kind: only
    // a control's blocks may show.
    if (const auto* control = std::get_if<model::Shared<model::BlockSdt>>(&block.value))
        return has_visible_blocks(control->get().content);
    if (std::holds_alternative<model::Shared<model::RawInlineXml>>(block.value)) return false;
    return has_visible_content(model::BLOCK_CONTENT.to_value(block));
}

}  // namespace

bool has_visible_blocks(std::span<const model::BlockContent> blocks) {
    for (const model::BlockContent& block : blocks)
        if (is_visible_block(block)) return true;
    return false;
}

}  // namespace docx_edit::seed
