#include "docx_edit/replace_text/paragraph_lookup.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <variant>

#include "docx_parse/model/table.hpp"
#include "docx_parse/package/document_walk.hpp"

namespace docx_edit {

using docx_parse::BlockContent;
using docx_parse::Paragraph;

namespace {

bool has_id(const Paragraph& paragraph, std::string_view para_id) {
    return paragraph.paraId && *paragraph.paraId == para_id;
}

}  // namespace

platform::Expected<const Paragraph*, EngineError> find_unique_paragraph(
    const std::vector<BlockContent>& blocks, std::string_view para_id) {
    std::vector<const Paragraph*> paragraphs;
    docx_parse::collect_paragraphs(blocks, paragraphs);
    const Paragraph* found = nullptr;
    for (const Paragraph* paragraph : paragraphs) {
        if (!has_id(*paragraph, para_id)) continue;
        if (found) return std::unexpected(EngineError::DuplicateParagraphId{std::string(para_id)});
        found = paragraph;
    }
    if (!found) return std::unexpected(EngineError::ParagraphNotFound{std::string(para_id)});
    return found;
}

Paragraph* find_paragraph_mut(std::vector<BlockContent>& blocks, std::string_view para_id) {
    struct Frame {
        std::vector<BlockContent>* blocks;
        std::size_t next = 0;
    };
    // An explicit stack keeps hostile nesting off the call stack.
    std::vector<Frame> stack;
    stack.push_back({&blocks});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.blocks->size()) {
            stack.pop_back();
            continue;
        }
        BlockContent& block = (*top.blocks)[top.next++];
        if (const Paragraph* paragraph = docx_parse::as_paragraph(block)) {
            if (has_id(*paragraph, para_id)) return docx_parse::paragraph_make_mut(block);
            continue;
        }
        if (auto* sdt = std::get_if<docx_parse::Shared<docx_parse::BlockSdt>>(&block.value)) {
            stack.push_back({&sdt->make_mut().content});
            continue;
        }
        if (auto* table = std::get_if<docx_parse::Shared<docx_parse::Table>>(&block.value)) {
            auto& rows = table->make_mut().rows;
            // Last cell first, so the first cell is on top of the stack.
            for (auto row = rows.rbegin(); row != rows.rend(); ++row)
                for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell)
                    stack.push_back({&cell->content});
        }
    }
    return nullptr;
}

bool is_plain_single_run(const Paragraph& paragraph) {
    if (paragraph.content.empty()) return true;
    if (paragraph.content.size() != 1) return false;
    const auto* run = std::get_if<docx_parse::Run>(&paragraph.content.front().value);
    return run && std::all_of(run->content.begin(), run->content.end(), [](const auto& item) {
               return std::holds_alternative<docx_parse::RunText>(item);
           });
}

}  // namespace docx_edit
