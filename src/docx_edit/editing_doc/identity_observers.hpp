#pragma once
// Observers that keep a built identity index current as the stories and the
// two ID roots change, so allocation never walks the whole document again.
// Until the index is built they do nothing; afterwards they only add.

#include <memory>

#include "docx_edit/editing_doc/identity.hpp"
#include "platform/crdt/doc.hpp"

namespace docx_edit {

void on_stories_change(IdentityIndex& identities, const platform::crdt::MapEvent& event);
void on_paragraph_ids_change(IdentityIndex& identities, const platform::crdt::MapEvent& event);
void on_source_paragraph_ids_change(IdentityIndex& identities,
                                    const platform::crdt::MapEvent& event);

// Subscribes `observer` on the root map, sharing the identity index.
platform::crdt::Subscription subscribe_identity_observer(
    const platform::crdt::MapRef& root, std::shared_ptr<IdentityIndex> identities,
    void (*observer)(IdentityIndex&, const platform::crdt::MapEvent&));

}  // namespace docx_edit
