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
    slots_ = {};
    steps_ = {};
    copies_ = {};
    largest_revision_ = -1;
    revisions_read_ = false;
}

void BodyParagraphIndex::grow_slots() {
    std::vector<std::uint32_t> slots(std::max<std::size_t>(64, slots_.size() * 2), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        std::size_t at = entries_[e].hash & mask;
        while (slots[at] != 0) at = (at + 1) & mask;
        slots[at] = static_cast<std::uint32_t>(e + 1);
    }
    slots_ = std::move(slots);
}

BodyParagraphIndex::Entry* BodyParagraphIndex::find_entry(std::string_view para_id, bool add) {
    // Half full at most, so a probe ends soon at an empty slot.
    if (add && (entries_.size() + 1) * 2 > slots_.size()) grow_slots();
    if (slots_.empty()) return nullptr;
    const std::size_t hash = std::hash<std::string_view>{}(para_id);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = slots_[at];
        if (slot == 0) {
            if (!add) return nullptr;
            entries_.push_back(Entry{std::string(para_id), hash, 0, {}, 0, NONE});
            slots_[at] = static_cast<std::uint32_t>(entries_.size());
            return &entries_.back();
        }
        Entry& entry = entries_[slot - 1];
        if (entry.hash == hash && entry.id == para_id) return &entry;
    }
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
    entries_.reserve(body.content.size());
    docx_parse::walk_blocks(body.content, [&](const BlockContent& block, const BlockPath& path) {
        const Paragraph* paragraph = docx_parse::as_paragraph(block);
        if (!paragraph) return;
        const std::uint64_t at = ordinal++;
        if (!paragraph->paraId) return;
        Entry& entry = *find_entry(*paragraph->paraId, true);
        if (entry.holders++ == 0) {
            entry.path = keep_path(path);
            entry.ordinal = at;
        }
    });
    if (body.sections) {
        for (std::size_t s = 0; s < body.sections->size(); ++s) {
            const auto section = static_cast<std::uint32_t>(s);
            docx_parse::walk_blocks(
                (*body.sections)[s].content, [&](const BlockContent& block, const BlockPath& path) {
                    const Paragraph* paragraph = docx_parse::as_paragraph(block);
                    if (!paragraph || !paragraph->paraId) return;
                    Entry* found = find_entry(*paragraph->paraId);
                    // A copy of no body paragraph is never written to.
                    if (!found) return;
                    Entry& entry = *found;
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
        const Entry* found = find_entry(para_id);
        if (!found) return {};
        const Entry& entry = *found;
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
    // Only tracked rewrites ask, so the paragraphs' contents are read for
    // it on the first such rewrite rather than with every index.
    if (!revisions_read_) {
        docx_parse::walk_blocks(body.content, [&](const BlockContent& block) {
            if (const Paragraph* paragraph = docx_parse::as_paragraph(block))
                raise_revision(*paragraph);
        });
        revisions_read_ = true;
    }
    return std::floor(largest_revision_) + 1;
}

bool BodyParagraphIndex::copy_into_sections(DocumentBody& body, const Paragraph& paragraph) {
    const Entry* entry = find_entry(*paragraph.paraId);
    if (!entry) return true;
    const BlockContent& edited = docx_parse::block_at_path_mut(body.content, path_of(entry->path));
    if (docx_parse::as_paragraph(edited) != &paragraph) return false;
    for (std::uint32_t c = entry->copies; c != NONE; c = copies_[c].next) {
        const SectionCopy& copy = copies_[c];
        BlockContent& held =
            docx_parse::block_at_path_mut((*body.sections)[copy.section].content, path_of(copy.path));
        const Paragraph* before = docx_parse::as_paragraph(held);
        if (!before || !before->paraId || *before->paraId != *paragraph.paraId) return false;
        // Shared, not copied: the blocks copy themselves before a change,
        // so the section holds a copy in effect, and the old one's memory
        // is never read again.
        held = edited;
    }
    return true;
}

void BodyParagraphIndex::paragraph_rewritten(DocumentBody& body, const Paragraph& paragraph) {
    if (revisions_read_) raise_revision(paragraph);
    if (!body.sections || !paragraph.paraId) return;
    // A section copy's place that holds another paragraph means the
    // sections changed without the index being told: look again.
    if (!copy_into_sections(body, paragraph)) {
        build(body);
        copy_into_sections(body, paragraph);
    }
}

}  // namespace docx_edit
