#pragma once
// The editing document: one shared document with five root maps, and the
// counters, caches and observers the edit engine keeps beside it. It is
// built for one engine call and dropped when the call ends.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docx_edit/editing_doc/edit_origin.hpp"
#include "docx_edit/editing_doc/identity.hpp"
#include "docx_edit/errors/edit_op_error.hpp"
#include "docx_edit/errors/editing_doc_error.hpp"
#include "docx_edit/seed/seed_document.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "platform/core/expected.hpp"
#include "platform/crdt/doc.hpp"

namespace docx_parse {
struct ParsedDocument;
}  // namespace docx_parse

namespace docx_edit {

// Attached by the whole-document build; defined with it.
struct SourceSnapshot;
struct WholeDocumentSources;
// A story laid out as spans; defined in paragraph_index.hpp.
struct ParagraphIndex;

struct ParagraphIndexCache {
    std::mutex mutex;
    // Story name to (change count when built, index).
    std::unordered_map<std::string, std::pair<std::uint64_t, std::shared_ptr<const ParagraphIndex>>>
        entries;
    // The change count at the last pruning: stories only go away in a
    // changing transaction, so one pruning per count is enough.
    std::optional<std::uint64_t> pruned_at;
};

inline constexpr std::string_view STORIES_ROOT = "stories";
inline constexpr std::string_view COMMENTS_ROOT = "comments";
inline constexpr std::string_view PARAGRAPH_IDS_ROOT = "paragraphIds";
inline constexpr std::string_view SOURCE_PARAGRAPH_IDS_ROOT = "sourceParagraphIds";
inline constexpr std::string_view SESSION_ROOT = "session";

class EditingDoc {
  public:
    EditingDoc();
    EditingDoc(const EditingDoc&) = delete;

    // The whole parsed document, given in its JSON form, as an editing
    // document; fails with the text of the step that failed.
    static std::expected<std::unique_ptr<EditingDoc>, std::string> from_model(
        seed::SeedEnvelope model, const WholeDocumentSources& sources);
    // The same, from the parsed document itself (the caller's own copy).
    static std::expected<std::unique_ptr<EditingDoc>, std::string> from_model(
        docx_parse::ParsedDocument model, const WholeDocumentSources& sources);
    EditingDoc& operator=(const EditingDoc&) = delete;

    platform::crdt::Doc& doc() const { return *doc_; }
    std::uint64_t client_id() const { return client_id_; }
    const std::string& guid() const { return doc_->guid(); }

    platform::crdt::MapRef stories() const { return stories_; }
    platform::crdt::MapRef comments() const { return comments_; }
    platform::crdt::MapRef paragraph_ids() const { return paragraph_ids_; }
    platform::crdt::MapRef source_paragraph_ids() const { return source_paragraph_ids_; }

    // A write transaction stamped with the origin's bytes.
    platform::crdt::Transaction transact(EditOrigin origin);

    // "1:0", then "1:1", ...: the client ID and a counter shared by paragraph
    // marks and revision IDs, so no engine ID repeats within a document.
    std::string next_engine_id();
    // Changing transactions so far.
    std::uint64_t change_count() const { return change_counter_->load(); }

    // Creates each named story with its first paragraph mark, in one
    // transaction with the local origin. Stories made before a failing name
    // stay.
    std::expected<void, EditingDocError> create_stories(std::span<const std::string> names);
    // The same, giving each new story's text in the order of the names, so
    // that a caller writing every story does not look each one up again.
    std::expected<std::vector<platform::crdt::TextRef>, EditingDocError> create_story_texts(
        std::span<const std::string> names);
    // Room for that many more stories, made once rather than grown.
    void reserve_stories(std::size_t count);
    // One story so created, inside the caller's transaction.
    std::expected<platform::crdt::TextRef, EditingDocError> create_story_text(
        platform::crdt::Transaction& txn, const std::string& name);
    std::expected<platform::crdt::TextRef, EditingDocError> story_text(std::string_view name) const;

    // Applies each story's writes in list order, all in one transaction
    // with the given origin. Records are checked first and the document is
    // untouched when one carries a control state; a failing write stops the
    // rest, and the stories written before it stay. The identity index is
    // dropped afterwards.
    std::expected<void, EditOpError> write_seeded_records(
        std::span<const seed::StoryWrites> stories, EditOrigin origin);
    // The same, moving the lists' texts and values into the document.
    std::expected<void, EditOpError> write_seeded_records(std::vector<seed::StoryWrites>&& stories,
                                                          EditOrigin origin);

    std::shared_ptr<const SourceSnapshot> source_snapshot() const;
    void set_source_snapshot(std::shared_ptr<const SourceSnapshot> snapshot);

    ParagraphIndexCache& paragraph_index_cache() { return paragraph_index_cache_; }
    // The story's index, rebuilt only when a transaction changed the document
    // since the cached one was built. `text` is the story's text, as
    // story_text found it. Building prunes cached stories that are gone.
    std::shared_ptr<const ParagraphIndex> paragraph_index(std::string_view story,
                                                          const platform::crdt::TextRef& text);

    // The identity index, built from the whole document when absent.
    LockedIdentities seen_identities();
    // Drops the identity index so the next user rebuilds it.
    void discard_identity_index();
    // Paragraph IDs the source package already uses: never handed out.
    void reserve_para_ids(std::span<const std::uint32_t> ids);
    // The same, read by `ids` when the identity index is first built (what
    // it reads must live until then).
    void reserve_para_ids_later(std::function<std::vector<std::uint32_t>()> ids);
    const std::shared_ptr<IdentityIndex>& identity_index() const { return identity_index_; }
    // Gives every synthetic paragraph mark of the story a derived OOXML ID.
    void assign_synthetic_para_ids(platform::crdt::Transaction& txn, std::string_view story);

  private:
    std::shared_ptr<platform::crdt::Doc> doc_;
    std::uint64_t client_id_ = 1;
    platform::crdt::MapRef stories_;
    platform::crdt::MapRef comments_;
    platform::crdt::MapRef paragraph_ids_;
    platform::crdt::MapRef source_paragraph_ids_;
    std::atomic<std::uint64_t> engine_id_counter_{0};
    std::shared_ptr<std::atomic<std::uint64_t>> change_counter_;
    std::shared_ptr<IdentityIndex> identity_index_;
    mutable std::mutex source_snapshot_mutex_;
    std::shared_ptr<const SourceSnapshot> source_snapshot_;
    ParagraphIndexCache paragraph_index_cache_;
    platform::crdt::Subscription update_subscription_;
    std::vector<platform::crdt::Subscription> root_subscriptions_;
};

}  // namespace docx_edit
