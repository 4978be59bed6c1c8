/*
 * Builds the editing document around one shared document. The constructor opens the root maps and
 * counts changing transactions for the paragraph-index cache. It also attaches identity observers
 * to three of the roots. The identity index is built lazily under its mutex and is fed by reserved
 * source IDs, given either at once or through one deferred reader. It can be discarded so that the
 * next reader rebuilds it, while the reserved list outlives each index.
 */
#include "docx_edit/editing_doc/editing_doc.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "docx_edit/editing_doc/identity_observers.hpp"

namespace docx_edit {

namespace {

// Merges more IDs into the index's reserved ones, keeping them ascending and
// each once.
void add_reserved(IdentityIndex& identities, std::span<const std::uint32_t> ids) {
    // Requires `reserved` to be ascending and free of repeats already. The new IDs are sorted
    // after it, merged in, and duplicates dropped, so {2,5} plus {5,1} becomes {1,2,5}.
    std::vector<std::uint32_t>& reserved = identities.reserved;
    const auto middle = static_cast<std::ptrdiff_t>(reserved.size());
    reserved.insert(reserved.end(), ids.begin(), ids.end());
    std::ranges::sort(reserved.begin() + middle, reserved.end());
    std::inplace_merge(reserved.begin(), reserved.begin() + middle, reserved.end());
    reserved.erase(std::ranges::unique(reserved).begin(), reserved.end());
}

}  // namespace

using platform::crdt::MapRef;
using platform::crdt::TextRef;

EditingDoc::EditingDoc()
    : doc_(std::make_shared<platform::crdt::Doc>(
          platform::crdt::DocOptions{1, platform::crdt::random_uuid_v4()})),
      stories_(doc_->root_map(STORIES_ROOT)),
      comments_(doc_->root_map(COMMENTS_ROOT)),
      paragraph_ids_(doc_->root_map(PARAGRAPH_IDS_ROOT)),
      source_paragraph_ids_(doc_->root_map(SOURCE_PARAGRAPH_IDS_ROOT)),
      change_counter_(std::make_shared<std::atomic<std::uint64_t>>(0)),
      identity_index_(std::make_shared<IdentityIndex>()) {
    doc_->root_map(SESSION_ROOT);
    // Readers of whole stories (the content-control listing) tell paragraph
    // marks from other records by their kind without touching each record.
    doc_->keep_embed_kind(RECORD_KIND_KEY);
    // A transaction that removed nothing and added nothing leaves the
    // paragraph-index cache valid.
    update_subscription_ =
        doc_->observe_update([counter = change_counter_](const platform::crdt::UpdateEvent& event) {
            // Any other update bumps the count, which makes each cached paragraph index built at
            // an older count stale.
            if (!event.delete_set.empty() || event.before != event.after) counter->fetch_add(1);
        });
    // All three observers share identity_index_, so commits touching stories, paragraph IDs or
    // source paragraph IDs reach the index that seen_identities builds.
    root_subscriptions_.push_back(
        subscribe_identity_observer(stories_, identity_index_, &on_stories_change));
    root_subscriptions_.push_back(
        subscribe_identity_observer(paragraph_ids_, identity_index_, &on_paragraph_ids_change));
    root_subscriptions_.push_back(subscribe_identity_observer(
        source_paragraph_ids_, identity_index_, &on_source_paragraph_ids_change));
}

platform::crdt::Transaction EditingDoc::transact(EditOrigin origin) {
    return doc_->transact(transaction_origin(origin, client_id_));
}

std::string EditingDoc::next_engine_id() {
    // fetch_add returns the value from before the increment, so the first ID uses 0 and concurrent
    // callers never get the same number.
    return fmt::format("{}:{}", client_id_, engine_id_counter_.fetch_add(1));
}

std::expected<void, EditingDocError> EditingDoc::create_stories(
    std::span<const std::string> names) {
    if (auto created = create_story_texts(names); !created)
        return std::unexpected(std::move(created.error()));
    return {};
}

std::expected<std::vector<TextRef>, EditingDocError> EditingDoc::create_story_texts(
    std::span<const std::string> names) {
    std::vector<TextRef> texts;
    texts.reserve(names.size());
    // Room is made before the transaction opens. A failing name returns at once through TDX_TRY,
    // and the texts made before it are not handed back.
    reserve_stories(names.size());
    auto txn = transact(EditOrigin::Local);
    for (const std::string& name : names)
        texts.push_back(TDX_TRY(create_story_text(txn, name)));
    return texts;
}

void EditingDoc::reserve_stories(std::size_t count) {
    doc_->reserve_texts(count);
    stories_.reserve(stories_.size() + count);
}

std::expected<TextRef, EditingDocError> EditingDoc::create_story_text(
    platform::crdt::Transaction& txn, const std::string& name) {
    // Taken before the check, so a refused name still uses up an ID.
    const std::string para_id = next_engine_id();
    if (stories_.contains(name)) return std::unexpected(EditingDocError::StoryExists{name});
    const TextRef text = stories_.set_text(txn, name);
    auto mark = text.insert_embed(txn, 0, revision_mark_attributes(std::nullopt, std::nullopt));
    if (!mark) return text;  // offset 0 of an empty text always takes an embed
    mark->reserve(4);
    mark->set(txn, "_kind", std::string(PILCROW_KIND));
    mark->set(txn, "paraId", para_id);
    mark->set(txn, "pStyle", "Normal");
    mark->set(txn, "alignment", "left");
    return text;
}

std::expected<TextRef, EditingDocError> EditingDoc::story_text(std::string_view name) const {
    // A name whose entry holds something other than a text is also reported as StoryNotFound.
    if (auto out = stories_.get(name))
        if (const auto* text = std::get_if<TextRef>(&*out)) return *text;
    return std::unexpected(EditingDocError::StoryNotFound{std::string(name)});
}

std::shared_ptr<const SourceSnapshot> EditingDoc::source_snapshot() const {
    // The mutex guards only the pointer. Callers get their own shared reference, so a later set
    // does not free a snapshot still in use.
    std::lock_guard lock(source_snapshot_mutex_);
    return source_snapshot_;
}

void EditingDoc::set_source_snapshot(std::shared_ptr<const SourceSnapshot> snapshot) {
    std::lock_guard lock(source_snapshot_mutex_);
    source_snapshot_ = std::move(snapshot);
}

LockedIdentities EditingDoc::seen_identities() {
    std::unique_lock lock(identity_index_->mutex);
    if (!identity_index_->index) {
        // std::exchange empties to_reserve before the deferred reader is called, so it runs at
        // most once.
        if (identity_index_->to_reserve)
            add_reserved(*identity_index_, std::exchange(identity_index_->to_reserve, {})());
        // Built under the lock: observers of a concurrent commit wait and
        // then extend the finished index.
        identity_index_->index = build_seen_identities(*this);
        // The reserved IDs go into seen_ids on every build, so allocation skips them even after a
        // discard and rebuild.
        identity_index_->index->seen_ids.insert(identity_index_->reserved.begin(),
                                                identity_index_->reserved.end());
    }
    // The lock moves into the result. The caller holds the index mutex for as long as it keeps the
    // LockedIdentities, and other methods that lock it wait until then.
    return LockedIdentities{std::move(lock), *identity_index_->index};
}

void EditingDoc::reserve_para_ids(std::span<const std::uint32_t> ids) {
    std::lock_guard lock(identity_index_->mutex);
    add_reserved(*identity_index_, ids);
    // The reserved list keeps these IDs for later rebuilds; an index that is already built gets
    // them right away as well.
    if (identity_index_->index) identity_index_->index->seen_ids.insert(ids.begin(), ids.end());
}

void EditingDoc::reserve_para_ids_later(std::function<std::vector<std::uint32_t>()> ids) {
    std::lock_guard lock(identity_index_->mutex);
    // Only one deferred reader is held, and only while no index exists.
    if (!identity_index_->index && !identity_index_->to_reserve) {
        identity_index_->to_reserve = std::move(ids);
        return;
    }
    // An index already built, or another reader waiting: read them now.
    const std::vector<std::uint32_t> read = ids();
    add_reserved(*identity_index_, read);
    if (identity_index_->index) identity_index_->index->seen_ids.insert(read.begin(), read.end());
}

void EditingDoc::discard_identity_index() {
    std::lock_guard lock(identity_index_->mutex);
    // Only the index is dropped. The reserved IDs stay and are added again by the next build.
    identity_index_->index.reset();
}

}  // namespace docx_edit
