#include "docx_edit/replace_text/body_paragraph_index.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "docx_parse/model/table.hpp"

namespace docx_edit {

using docx_parse::BlockContent;
using docx_parse::BlockPath;
using docx_parse::DocumentBody;
using docx_parse::Paragraph;

BodyParagraphIndex::Stamp BodyParagraphIndex::stamp_of(const DocumentBody& body) {
    Stamp stamp{body.content.data(), body.content.size(), nullptr, 0};
    if (body.sections) {
        stamp.sections = body.sections->data();
        stamp.section_count = body.sections->size();
    }
    return stamp;
}

void BodyParagraphIndex::forget() {
    built_ = false;
    entries_ = {};
    steps_ = {};
    copies_ = {};
    largest_revision_ = -1;
}

void BodyParagraphIndex::ensure_built(const DocumentBody& body) {
    if (!built_ || stamp_ != stamp_of(body)) build(body);
}

BodyParagraphIndex::PathRef BodyParagraphIndex::keep_path(const BlockPath& path) {
    const PathRef ref{static_cast<std::uint32_t>(steps_.size()),
                      static_cast<std::uint32_t>(path.size())};
    steps_.insert(steps_.end(), path.begin(), path.end());
    return ref;
}

BlockPath BodyParagraphIndex::path_of(PathRef ref) const {
    return BlockPath(steps_.begin() + ref.begin, steps_.begin() + ref.begin + ref.size);
}

void BodyParagraphIndex::raise_revision(const Paragraph& paragraph) {
    const auto raise = [&](double id) {
        if (std::isfinite(id)) largest_revision_ = std::max(largest_revision_, id);
    };
    if (paragraph.pPrIns) raise(paragraph.pPrIns->id);
    if (paragraph.pPrDel) raise(paragraph.pPrDel->id);
    for (const docx_parse::ParagraphContent& item : paragraph.content)
        if (const auto* change = std::get_if<docx_parse::TrackedInline>(&item.value))
            raise(change->info.id);
}

void BodyParagraphIndex::build(const DocumentBody& body) {
    forget();
    // Only the first holder's place is kept, so a body whose paragraphs all
    // share one ID holds one entry.
    std::uint64_t ordinal = 0;
    docx_parse::walk_blocks(body.content, [&](const BlockContent& block, const BlockPath& path) {
        const Paragraph* paragraph = docx_parse::as_paragraph(block);
        if (!paragraph) return;
        const std::uint64_t at = ordinal++;
        raise_revision(*paragraph);
        if (!paragraph->paraId) return;
        auto [it, added] = entries_.try_emplace(*paragraph->paraId);
        if (added) {
            it->second.path = keep_path(path);
            it->second.ordinal = at;
        }
        ++it->second.holders;
    });
    if (body.sections) {
        for (std::size_t s = 0; s < body.sections->size(); ++s) {
            const auto section = static_cast<std::uint32_t>(s);
            docx_parse::walk_blocks(
                (*body.sections)[s].content, [&](const BlockContent& block, const BlockPath& path) {
                    const Paragraph* paragraph = docx_parse::as_paragraph(block);
                    if (!paragraph || !paragraph->paraId) return;
                    const auto it = entries_.find(*paragraph->paraId);
                    // A copy of no body paragraph is never written to.
                    if (it == entries_.end()) return;
                    Entry& entry = it->second;
                    if (entry.copies != NONE && copies_[entry.copies].section == section) return;
                    copies_.push_back({section, keep_path(path), entry.copies});
                    entry.copies = static_cast<std::uint32_t>(copies_.size() - 1);
                });
        }
    }
    stamp_ = stamp_of(body);
    built_ = true;
}

Paragraph* BodyParagraphIndex::paragraph_at(std::vector<BlockContent>& blocks, PathRef ref,
                                            std::string_view para_id) const {
    Paragraph* paragraph =
        docx_parse::paragraph_make_mut(docx_parse::block_at_path_mut(blocks, path_of(ref)));
    return paragraph && paragraph->paraId && *paragraph->paraId == para_id ? paragraph : nullptr;
}

BodyParagraphIndex::Found BodyParagraphIndex::find_mut(DocumentBody& body,
                                                       std::string_view para_id) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 0)
            ensure_built(body);
        else
            build(body);
        const auto it = entries_.find(para_id);
        if (it == entries_.end()) return {};
        const Entry& entry = it->second;
        if (entry.holders > 1) return {nullptr, entry.holders};
        if (Paragraph* paragraph = paragraph_at(body.content, entry.path, para_id))
            return {paragraph, 1, entry.ordinal};
        // The place no longer holds the paragraph: the body changed
        // without the index being told.
    }
    return {};
}

double BodyParagraphIndex::next_revision_number(const DocumentBody& body) {
    ensure_built(body);
    return std::floor(largest_revision_) + 1;
}

bool BodyParagraphIndex::copy_into_sections(DocumentBody& body, const Paragraph& paragraph) {
    const auto it = entries_.find(*paragraph.paraId);
    if (it == entries_.end()) return true;
    for (std::uint32_t c = it->second.copies; c != NONE; c = copies_[c].next) {
        const SectionCopy& copy = copies_[c];
        Paragraph* held =
            paragraph_at((*body.sections)[copy.section].content, copy.path, *paragraph.paraId);
        if (!held) return false;
        *held = paragraph;
    }
    return true;
}

void BodyParagraphIndex::paragraph_rewritten(DocumentBody& body, const Paragraph& paragraph) {
    raise_revision(paragraph);
    if (!body.sections || !paragraph.paraId) return;
    // A section copy's place that holds another paragraph means the
    // sections changed without the index being told: look again.
    if (!copy_into_sections(body, paragraph)) {
        build(body);
        copy_into_sections(body, paragraph);
    }
}

}  // namespace docx_edit
