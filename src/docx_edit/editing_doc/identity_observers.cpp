/*
 * Three observer callbacks keep a shared identity index current as the document changes. One
 * enters the paragraph marks of each story text inserted or replaced under the stories root. One
 * records the ID named by each changed `paragraphIds` key. One parses hex paragraph IDs stored as
 * source values. Each takes the index mutex and returns at once while the index is absent.
 * subscribe_identity_observer binds one of them to a root map.
 */
#include "docx_edit/editing_doc/identity_observers.hpp"

#include <mutex>

#include "docx_parse/content/paragraph_reader.hpp"

namespace docx_edit {

using platform::crdt::KeyChangeKind;
using platform::crdt::MapEvent;
using platform::crdt::TextRef;
using platform::crdt::Value;

namespace {

// The new value of an inserted or updated key.
const platform::crdt::Out* new_value(const platform::crdt::KeyChange& change) {
    // Callers treat null as nothing to record, so a removed key or a change carrying no new value
    // adds no ID.
    if (change.kind == KeyChangeKind::Removed || !change.new_value) return nullptr;
    return &*change.new_value;
}

}  // namespace

void on_stories_change(IdentityIndex& identities, const MapEvent& event) {
    std::lock_guard lock(identities.mutex);
    // While the index is absent the event is dropped; only a built index is kept current here.
    if (!identities.index) return;
    for (const auto& change : event.keys) {
        const auto* out = new_value(change);
        if (!out) continue;
        // Only values that are shared texts are entered, and the changed key is passed on as the
        // story name.
        if (const auto* text = std::get_if<TextRef>(out))
            record_story_marks(*identities.index, change.key, *text);
    }
}

void on_paragraph_ids_change(IdentityIndex& identities, const MapEvent& event) {
    std::lock_guard lock(identities.mutex);
    if (!identities.index) return;
    // Removals count too: an ID once recorded stays reserved.
    for (const auto& change : event.keys)
        if (auto id = paragraph_ids_key_id(change.key)) identities.index->seen_ids.insert(*id);
}

void on_source_paragraph_ids_change(IdentityIndex& identities, const MapEvent& event) {
    std::lock_guard lock(identities.mutex);
    if (!identities.index) return;
    for (const auto& change : event.keys) {
        const auto* out = new_value(change);
        if (!out) continue;
        const auto* value = std::get_if<Value>(out);
        // Non-string values, and strings that do not parse as a hex ID, are skipped without error.
        if (!value || !value->as_string()) continue;
        if (auto id = docx_parse::parse_hex_para_id(*value->as_string()))
            identities.index->seen_ids.insert(*id);
    }
}

platform::crdt::Subscription subscribe_identity_observer(const platform::crdt::MapRef& root,
                                                         std::shared_ptr<IdentityIndex> identities,
                                                         void (*observer)(IdentityIndex&,
                                                                          const MapEvent&)) {
    // The closure owns a share of the index, so the index lives as long as the subscription keeps
    // the closure.
    return root.observe([identities = std::move(identities), observer](
                            const platform::crdt::Transaction&, const MapEvent& event) {
        observer(*identities, event);
    });
}

}  // namespace docx_edit
