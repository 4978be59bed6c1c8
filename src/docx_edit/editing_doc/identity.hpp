#pragma once
// Paragraph identity: which paragraph IDs an editing document already holds,
// and the derived IDs given to paragraph marks that have none yet.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/crdt/doc.hpp"

namespace docx_edit {

class EditingDoc;

struct SeenIdentities {
    struct PendingMark {
        std::string story;
        platform::crdt::MapRef mark;
    };
    // Marks entered as synthetic, each once; never shortened.
    std::vector<PendingMark> pending_synthetic;
    std::unordered_set<const void*> listed;
    // Every paragraph ID held, recorded or handed out.
    std::unordered_set<std::uint32_t> seen_ids;
};

// Shared by the editing document, its allocators and its identity observers.
struct IdentityIndex {
    std::mutex mutex;
    std::optional<SeenIdentities> index;  // absent until first needed
    // IDs the source package uses outside the document's stories, ascending
    // and each once; every build of the index counts them as seen.
    std::vector<std::uint32_t> reserved;
    // More of them, read from the package only when the index is first
    // built: a document that never draws an ID never reads them.
    std::function<std::vector<std::uint32_t>()> to_reserve;
};

struct LockedIdentities {
    std::unique_lock<std::mutex> lock;
    SeenIdentities& index;
};

// The key whose text tells what an embedded record is, and its text for
// a paragraph mark.
inline constexpr std::string_view RECORD_KIND_KEY = "_kind";
inline constexpr std::string_view PILCROW_KIND = "pilcrow";

// "ins" and "del", each the given value or null.
platform::crdt::Attrs revision_mark_attributes(std::optional<platform::crdt::Value> ins,
                                               std::optional<platform::crdt::Value> del);

// True for an embedded map whose `_kind` is the string "pilcrow".
bool is_paragraph_mark(const platform::crdt::MapRef& map);

void record_paragraph_mark(SeenIdentities& index, std::string_view story,
                           const platform::crdt::MapRef& mark);
// Enters every paragraph mark of one story text, in content order.
void record_story_marks(SeenIdentities& index, std::string_view story,
                        const platform::crdt::TextRef& text);
SeenIdentities build_seen_identities(const EditingDoc& doc);

// The paragraph ID before the first "/" of a `paragraphIds` key.
std::optional<std::uint32_t> paragraph_ids_key_id(std::string_view key);

// Candidate of one draw: FNV-1a 64 over the paraId bytes, 0xFF and the
// attempt as four little-endian bytes, folded into 1..0x7FFFFFFE.
std::uint32_t para_id_candidate(std::string_view para_id, std::uint32_t attempt);

class IdAllocator {
  public:
    explicit IdAllocator(EditingDoc& doc);
    // The first free candidate, else the lowest free value; none only when
    // every value is taken.
    std::optional<std::uint32_t> next_para_id(std::string_view para_id);

  private:
    std::shared_ptr<IdentityIndex> identities_;
};

}  // namespace docx_edit
