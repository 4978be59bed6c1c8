#pragma once
// Where each body paragraph ID lives, so that an edit finds its paragraph,
// knows whether the ID is held twice, reaches the sections' copies and
// numbers a tracked change without walking the body. Built on first use
// over the body (table cells and block content controls included) and the
// sections' block lists; kept current by the edits made through it.
//
// It belongs beside one model and is never copied with it. Any change to
// that model's body other than an edit made through the index must
// `forget` it; a change of the body's or the sections' lists themselves is
// also noticed, and a stale place is checked before it is used, so a
// forgotten `forget` costs a rebuild, never a wrong paragraph.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/block_walk.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/package/parsed_document.hpp"

namespace docx_edit {

class BodyParagraphIndex {
  public:
    // The paragraph holding the ID, taken for writing (the tables and block
    // content controls on its way copied when shared); none when no body
    // paragraph holds it. `holders` tells how many hold it.
    struct Found {
        docx_parse::Paragraph* paragraph = nullptr;
        std::size_t holders = 0;
        // Its place among the body's paragraphs in document order, as the
        // rename map counts them.
        std::uint64_t ordinal = 0;
    };
    Found find_mut(docx_parse::DocumentBody& body, std::string_view para_id);

    // One past the largest revision number the body's paragraphs use
    // (their paragraph-mark changes and their tracked changes), so a
    // tracked rewrite does not reuse the number of another change.
    double next_revision_number(const docx_parse::DocumentBody& body);

    // After `paragraph`, found through `find_mut`, was rewritten in place:
    // every section's first copy of it becomes a copy of it, and its
    // revision numbers count from then on.
    void paragraph_rewritten(docx_parse::DocumentBody& body,
                             const docx_parse::Paragraph& paragraph);

    // The body changed some other way: the next use builds the index anew.
    void forget();

  private:
    // A path's steps in `steps_`; a top-level block's path, which most
    // paragraphs have, is kept here alone as its index with size 0.
    struct PathRef {
        std::uint32_t begin = 0;
        std::uint32_t size = 0;
    };
    // A section's first copy of a paragraph; `next` chains the copies of
    // one ID.
    struct SectionCopy {
        std::uint32_t section = 0;
        PathRef path;
        std::uint32_t next = NONE;
    };
    // Small and free of pointers, its ID kept in `id_bytes_`: a long body's
    // entries fill one allocation and few lines.
    struct Entry {
        std::size_t hash = 0;
        std::size_t id_begin = 0;
        std::uint32_t id_size = 0;
        std::uint32_t holders = 0;
        std::uint32_t ordinal = 0;
        std::uint32_t copies = NONE;
        PathRef path;  // of the first holder, in document order
    };
    // What the index was built over, to notice the lists being replaced.
    struct Stamp {
        const void* blocks = nullptr;
        std::size_t block_count = 0;
        const void* sections = nullptr;
        std::size_t section_count = 0;
        bool operator==(const Stamp&) const = default;
    };
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    static Stamp stamp_of(const docx_parse::DocumentBody& body);
    void ensure_built(const docx_parse::DocumentBody& body);
    void build(const docx_parse::DocumentBody& body);
    // The entry of the ID, or null; the entry added for it when `add`.
    Entry* find_entry(std::string_view para_id, bool add = false);
    std::string_view id_of(const Entry& entry) const;
    PathRef keep_path(const docx_parse::BlockPath& path);
    docx_parse::BlockPath path_of(PathRef ref) const;
    docx_parse::Paragraph* paragraph_at(std::vector<docx_parse::BlockContent>& blocks, PathRef ref,
                                        std::string_view para_id) const;
    void raise_revision(const docx_parse::Paragraph& paragraph);
    // False when a recorded place no longer holds the paragraph.
    bool copy_into_sections(docx_parse::DocumentBody& body, const docx_parse::Paragraph& paragraph);
    // A slot: 0 when empty, else the upper half of its entry's hash over
    // the entry's position + 1.
    using Slot = std::uint64_t;
    static Slot slot_of(std::size_t hash, std::size_t entry);
    void rehash(std::size_t size);
    // Room for `entries` at most half full.
    void reserve_slots(std::size_t entries);

    bool built_ = false;
    Stamp stamp_;
    // Entries in document order of their first holder, found through an
    // open-addressed table of slots: one allocation for all, where a node
    // map makes one per paragraph.
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
    std::string id_bytes_;  // the entries' IDs, one after another
    std::vector<docx_parse::BlockStep> steps_;
    std::vector<SectionCopy> copies_;
    double largest_revision_ = -1;
    bool revisions_read_ = false;
};

}  // namespace docx_edit
