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
    id_bytes_ = {};
    slots_ = {};
    steps_ = {};
    copies_ = {};
    largest_revision_ = -1;
    revisions_read_ = false;
}

BodyParagraphIndex::Slot BodyParagraphIndex::slot_of(std::size_t hash, std::size_t entry) {
    return (static_cast<Slot>(hash >> 32) << 32) | static_cast<Slot>(entry + 1);
}

void BodyParagraphIndex::rehash(std::size_t size) {
    std::vector<Slot> slots(size, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        std::size_t at = entries_[e].hash & mask;
        while (slots[at] != 0) at = (at + 1) & mask;
        slots[at] = slot_of(entries_[e].hash, e);
    }
    slots_ = std::move(slots);
}

void BodyParagraphIndex::reserve_slots(std::size_t entries) {
    std::size_t size = 64;
    while (size < entries * 2) size *= 2;
    if (size > slots_.size()) rehash(size);
}

BodyParagraphIndex::Entry* BodyParagraphIndex::find_entry(std::string_view para_id, bool add) {
    // Half full at most, so a probe ends soon at an empty slot.
    if (add && (entries_.size() + 1) * 2 > slots_.size()) reserve_slots(entries_.size() + 1);
    if (slots_.empty()) return nullptr;
    const std::size_t hash = std::hash<std::string_view>{}(para_id);
    const std::size_t mask = slots_.size() - 1;
    // A slot's upper half repeats its hash's, so a probe reads an entry
    // only when the two probably match.
    const Slot tag = slot_of(hash, 0) & ~Slot{0xFFFFFFFFu};
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot slot = slots_[at];
        if (slot == 0) {
            if (!add) return nullptr;
            entries_.push_back(
                Entry{hash, id_bytes_.size(), static_cast<std::uint32_t>(para_id.size())});
            id_bytes_.append(para_id);
            slots_[at] = slot_of(hash, entries_.size() - 1);
            return &entries_.back();
        }
        if ((slot & ~Slot{0xFFFFFFFFu}) != tag) continue;
        Entry& entry = entries_[(slot & 0xFFFFFFFFu) - 1];
        if (entry.hash == hash && id_of(entry) == para_id) return &entry;
    }
}

void BodyParagraphIndex::ensure_built(const DocumentBody& body) {
    if (!built_ || stamp_ != stamp_of(body)) build(body);
}

std::string_view BodyParagraphIndex::id_of(const Entry& entry) const {
    return std::string_view(id_bytes_).substr(entry.id_begin, entry.id_size);
}

BodyParagraphIndex::PathRef BodyParagraphIndex::keep_path(const BlockPath& path) {
    if (path.size() == 1 && path[0].row == docx_parse::BlockStep::NO_CELL)
        return PathRef{path[0].index, 0};
    const PathRef ref{static_cast<std::uint32_t>(steps_.size()),
                      static_cast<std::uint32_t>(path.size())};
    steps_.insert(steps_.end(), path.begin(), path.end());
    return ref;
}

BlockPath BodyParagraphIndex::path_of(PathRef ref) const {
    if (ref.size == 0) return BlockPath{docx_parse::BlockStep{ref.begin}};
    return BlockPath(steps_.begin() + ref.begin, steps_.begin() + ref.begin + ref.size);
}

void BodyParagraphIndex::raise_revision(const Paragraph& paragraph) {
    const auto raise = [&](double id) {
        if (std::isfinite(id)) largest_revision_ = std::max(largest_revision_, id);
    };
    if (paragraph.pPrIns) raise(paragraph.pPrIns->id);
    if (paragraph.pPrDel) raise(paragraph.pPrDel->id);
    for (const docx_parse::ParagraphContent& item : paragraph.content)
        if (const auto* change = platform::get_if_unboxed<docx_parse::TrackedInline>(&item.value))
            raise(change->info.id);
}

namespace {

// Eight hex digits, as files write them.
constexpr std::size_t TYPICAL_ID_SIZE = 8;

// Reads ahead of a walk over a block list, a stretch of its blocks at a
// time and level by level: tables, their rows, their cells' block lists,
// and every paragraph's ID. The records lie scattered over the heap and
// each step of the walk waits for the one before, so on a long body with
// tables the walk spent most of its time waiting on memory, more per
// paragraph the longer the body. Here the reads of one level do not wait on
// each other, and the walk then finds what it reads at hand.
class ReadAhead {
  public:
    explicit ReadAhead(const std::vector<BlockContent>& blocks) : blocks_(blocks) {}

    // The walk is at the list's block `index`.
    void at(std::size_t index) {
        while (done_ < blocks_.size() && index + STRETCH / 2 >= done_) {
            const std::size_t end = std::min(blocks_.size(), done_ + STRETCH);
            read(done_, end);
            done_ = end;
        }
    }

  private:
    static constexpr std::size_t STRETCH = 64;

    // A read, not a prefetch: a prefetch that misses the address
    // translation may be dropped, and most of these do miss it.
    void fetch_id(const BlockContent& block) {
        if (const Paragraph* paragraph = docx_parse::as_paragraph(block))
            if (paragraph->paraId) seen_ += paragraph->paraId->size();
    }

    void read(std::size_t begin, std::size_t end) {
        tables_.clear();
        lists_.clear();
        for (std::size_t i = begin; i < end; ++i) {
            const BlockContent& block = blocks_[i];
            fetch_id(block);
            if (const auto* table =
                    std::get_if<docx_parse::Shared<docx_parse::Table>>(&block.value))
                tables_.push_back(&table->get());
            else if (const auto* control =
                         std::get_if<docx_parse::Shared<docx_parse::BlockSdt>>(&block.value))
                lists_.push_back(&control->get().content);
        }
        for (const docx_parse::Table* table : tables_)
            for (const docx_parse::TableRow& row : table->rows)
                for (const docx_parse::TableCell& cell : row.cells) lists_.push_back(&cell.content);
        for (const std::vector<BlockContent>* list : lists_)
            for (const BlockContent& block : *list) fetch_id(block);
        // Keeps the reads from being dropped as unused.
        asm volatile("" : : "r"(seen_) : "memory");
    }

    const std::vector<BlockContent>& blocks_;
    std::size_t done_ = 0;
    std::size_t seen_ = 0;
    std::vector<const docx_parse::Table*> tables_;
    std::vector<const std::vector<BlockContent>*> lists_;
};

}  // namespace

void BodyParagraphIndex::build(const DocumentBody& body) {
    forget();
    // Only the first holder's place is kept, so a body whose paragraphs all
    // share one ID holds one entry.
    std::uint64_t ordinal = 0;
    entries_.reserve(body.content.size());
    id_bytes_.reserve(body.content.size() * TYPICAL_ID_SIZE);
    reserve_slots(body.content.size());
    ReadAhead body_ahead(body.content);
    docx_parse::walk_blocks(body.content, [&](const BlockContent& block, const BlockPath& path) {
        body_ahead.at(path[0].index);
        const Paragraph* paragraph = docx_parse::as_paragraph(block);
        if (!paragraph) return;
        const std::uint64_t at = ordinal++;
        if (!paragraph->paraId) return;
        Entry& entry = *find_entry(*paragraph->paraId, true);
        if (entry.holders++ == 0) {
            entry.path = keep_path(path);
            entry.ordinal = static_cast<std::uint32_t>(at);
        }
    });
    if (body.sections) {
        for (std::size_t s = 0; s < body.sections->size(); ++s) {
            const auto section = static_cast<std::uint32_t>(s);
            const std::vector<BlockContent>& blocks = (*body.sections)[s].content;
            ReadAhead ahead(blocks);
            docx_parse::walk_blocks(blocks, [&](const BlockContent& block, const BlockPath& path) {
                ahead.at(path[0].index);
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
        BlockContent& held = docx_parse::block_at_path_mut((*body.sections)[copy.section].content,
                                                           path_of(copy.path));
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
