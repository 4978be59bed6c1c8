#include "docx_edit/replace_text/paragraph_lookup.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

#include "docx_parse/model/block_walk.hpp"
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

std::expected<const Paragraph*, EngineError> find_unique_paragraph(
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
    // Found with the reading walk, so only the tables and content controls
    // holding the paragraph are taken for writing.
    const auto path =
        docx_parse::walk_blocks(std::as_const(blocks), [&](const BlockContent& block) {
            const Paragraph* paragraph = docx_parse::as_paragraph(block);
            return paragraph && has_id(*paragraph, para_id) ? docx_parse::WalkStep::Stop
                                                            : docx_parse::WalkStep::Continue;
        });
    if (!path) return nullptr;
    return docx_parse::paragraph_make_mut(docx_parse::block_at_path_mut(blocks, *path));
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
