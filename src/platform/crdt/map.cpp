/*
 * Implements the map type. Entries sit in a vector in first-insertion order and are found by
 * linear scan until the map passes LINEAR_LOOKUP_LIMIT entries; from then on an open-addressing
 * hash index of 1-based entry numbers is kept beside them. Each write goes through the document
 * state in the same order: begin() joins the transaction, record_old_value() notes the prior
 * value, a live identity goes into both delete sets, take_clock() gives a fresh identity, and
 * mark_changed() follows. Removed entries stay in place as tombstones that readers skip by their
 * deleted flag.
 */
#include <algorithm>
#include <bit>

#include "platform/crdt/store.hpp"

namespace platform::crdt {
namespace {

// Records are searched linearly: a paragraph mark holds a dozen fields or
// two, and a hash index of its own would outweigh the record. Roots and
// other large maps get one.
constexpr std::size_t LINEAR_LOOKUP_LIMIT = 32;

// Opens the entry for a new value: the live value it held is removed and
// the entry takes a fresh identity.
MapEntry& put_entry(MapNode* map, Transaction& txn, std::string_view key) {
    DocState& doc = *map->doc;
    doc.begin(txn);
    MapEntry& entry = map->slot(key);
    // The old value is recorded before anything changes, so observers see the value from before
    // the transaction.
    doc.record_old_value(map, entry);
    // Only a live value goes into the transaction's and the document's delete sets; a tombstone
    // was counted when it was removed.
    if (!entry.deleted()) {
        doc.txn->deletes.add(entry.id, 1);
        doc.deleted.add(entry.id, 1);
    }
    // One clock per write, so every overwrite is a new unit of this client.
    entry.id = doc.take_clock(1);
    entry.set_deleted(false);
    entry.set_value(Value());
    doc.mark_changed(map);
    return entry;
}

std::uint32_t key_hash(std::string_view key) {
    const std::size_t h = std::hash<std::string_view>{}(key);
    // Folds the high half of std::hash's result into the low half, so the 32-bit hash kept in each
    // slot depends on all of its bits.
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace

MapEntry* MapNode::find(std::string_view key) {
    // A probe ends at the key's slot or at an empty one; entry numbers are 1-based, so 0 means
    // empty and the key is absent.
    if (const std::vector<IndexSlot>* index = built_index()) {
        const IndexSlot& at = (*index)[probe(key, key_hash(key))];
        return at.entry ? &entries[at.entry - 1] : nullptr;
    }
    for (auto& entry : entries)
        if (*entry.key() == key) return &entry;
    return nullptr;
}

std::size_t MapNode::probe(std::string_view key, std::uint32_t hash) const {
    const std::vector<IndexSlot>& index = extras->index;
    const std::size_t mask = index.size() - 1;
    // Linear probing over a power-of-two table. It needs at least one empty slot to stop, which
    // the growth checks in slot() and index_last_entry() keep.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const IndexSlot& at = index[i];
        // The stored hash is compared first, so most mismatches skip the string comparison.
        if (!at.entry || (at.hash == hash && *entries[at.entry - 1].key() == key)) return i;
    }
}

void MapNode::rebuild_index(std::size_t slots) {
    std::vector<IndexSlot>& index = extras_box().index;
    std::vector<IndexSlot> old = std::move(index);
    // slots must be a power of two, because the mask stands in for a modulo.
    index.assign(slots, IndexSlot{});
    const std::size_t mask = slots - 1;
    const auto place = [&](std::uint32_t entry, std::uint32_t hash) {
        std::size_t i = hash & mask;
        while (index[i].entry) i = (i + 1) & mask;
        index[i] = IndexSlot{entry, hash};
    };
    // A first build hashes every key; a regrown table reuses the stored hashes and entry numbers,
    // so the entries vector and its order are untouched.
    if (old.empty()) {
        for (std::size_t e = 0; e < entries.size(); ++e)
            place(static_cast<std::uint32_t>(e + 1), key_hash(*entries[e].key()));
    } else {
        for (const IndexSlot& at : old)
            if (at.entry) place(at.entry, at.hash);
    }
}

void MapNode::reserve(std::size_t count) {
    entries.reserve(count);
    if (count <= LINEAR_LOOKUP_LIMIT) return;
    // A map about to hold a great many keys (a story per table cell) sizes
    // its index and the document's key table once instead of doubling them
    // key by key; the index only finds entries, so their order stays.
    const std::size_t slots = std::bit_ceil(count * 2);
    if (!extras || extras->index.size() < slots) rebuild_index(slots);
    // Only a map with a parent reserves room in the document's key table, and only for the keys
    // beyond those it already holds.
    if (count > entries.size() && parent != nullptr)
        doc->keys->reserve(doc->keys->size() + count - entries.size());
}

MapNode::Extras& MapNode::extras_box() {
    // Extras are created on first need, so a small map without observers or an index carries only
    // the null pointer.
    if (!extras) extras = std::make_unique<Extras>();
    return *extras;
}

MapEntry& MapNode::slot(std::string_view key) {
    std::vector<IndexSlot>* built = built_index();
    if (built == nullptr) {
        // A tombstoned entry is found and returned as well, for put_entry to revive it in its old
        // position.
        if (MapEntry* existing = find(key)) return *existing;
        entries.push_back(MapEntry(doc->entry_key(*this, key)));
        // This append may be the one that takes the map past the limit and builds the index.
        index_last_entry();
        return entries.back();
    }
    std::vector<IndexSlot>& index = *built;
    const std::uint32_t hash = key_hash(key);
    const std::size_t i = probe(key, hash);
    // The probe stopped at an occupied slot, so the key is already present.
    if (index[i].entry) return entries[index[i].entry - 1];
    entries.push_back(MapEntry(doc->entry_key(*this, key)));
    index[i] = IndexSlot{static_cast<std::uint32_t>(entries.size()), hash};
    // Doubles the table once more than half its slots are used; 129 entries in 256 slots grow it
    // to 512.
    if (entries.size() * 2 > index.size()) rebuild_index(index.size() * 2);
    return entries.back();
}

void MapNode::index_last_entry() {
    if (std::vector<IndexSlot>* built = built_index()) {
        std::vector<IndexSlot>& index = *built;
        const std::string& key = *entries.back().key();
        const std::uint32_t hash = key_hash(key);
        // The key must be absent for the probe to end at an empty slot for it.
        index[probe(key, hash)] = IndexSlot{static_cast<std::uint32_t>(entries.size()), hash};
        if (entries.size() * 2 > index.size()) rebuild_index(index.size() * 2);
    } else if (entries.size() > LINEAR_LOOKUP_LIMIT) {
        // The first build comes at 33 entries, with bit_ceil(132) = 256 slots, about four per
        // entry.
        rebuild_index(std::bit_ceil(entries.size() * 4));
    }
}

std::optional<Out> MapRef::get(std::string_view key) const {
    const MapEntry* entry = node_->find(key);
    if (!entry) return std::nullopt;
    return entry_out(*entry);
}

const Value* MapRef::get_value(std::string_view key) const {
    const MapEntry* entry = node_->find(key);
    // A tombstone and a shared type both read as null here.
    if (!entry || entry->deleted() || entry->type()) return nullptr;
    return &entry->value();
}

std::optional<Id> MapRef::owner_id() const {
    return node_->owner();
}

void MapRef::prefetch_entries() const {
    // The first lines hold a record's first fields, and the processor
    // streams the rest.
    constexpr std::size_t LINE = 64;
    const auto* bytes = reinterpret_cast<const char*>(node_->entries.data());
    // Prefetches at most four 64-byte lines. With 48-byte entries, three of them cover 144 bytes
    // and touch the lines at 0, 64 and 128.
    const std::size_t size = std::min<std::size_t>(node_->entries.size() * sizeof(MapEntry), 4 * LINE);
    for (std::size_t at = 0; at < size; at += LINE) __builtin_prefetch(bytes + at);
}

void MapRef::reserve(std::size_t entries) const {
    node_->reserve(entries);
}

bool MapRef::contains(std::string_view key) const {
    const MapEntry* entry = node_->find(key);
    return entry && !entry->deleted();
}

std::size_t MapRef::size() const {
    // A linear count over every entry, tombstones included.
    return static_cast<std::size_t>(std::count_if(node_->entries.begin(), node_->entries.end(),
                                                  [](const MapEntry& e) { return !e.deleted(); }));
}

void MapRef::set(Transaction& txn, std::string_view key, Value value) const {
    MapEntry& entry = put_entry(node_, txn, key);
    // share_recent sees the value before it is moved into the entry, and note_embed_kind runs only
    // once the entry holds it.
    node_->doc->share_recent(value);
    entry.set_value(std::move(value));
    node_->doc->note_embed_kind(node_, entry);
}

void MapRef::set_absent(Transaction& txn, std::string key, Value value) const {
    MapNode* map = node_;
    DocState& doc = *map->doc;
    // Unlike put_entry, this puts nothing into the delete sets, because there is no earlier value.
    // If the key were already present, the map would hold two entries for it.
    doc.begin(txn);
    // Entered absent, so that its value before the transaction is none.
    map->entries.push_back(
        MapEntry(doc.entry_key(*map, std::move(key))));
    map->index_last_entry();
    MapEntry& entry = map->entries.back();
    doc.record_old_value(map, entry);
    entry.id = doc.take_clock(1);
    entry.set_deleted(false);
    doc.share_recent(value);
    entry.set_value(std::move(value));
    doc.note_embed_kind(map, entry);
    doc.mark_changed(map);
}

TextRef MapRef::set_text(Transaction& txn, std::string_view key) const {
    MapEntry& entry = put_entry(node_, txn, key);
    DocState& doc = *node_->doc;
    TextNode* text = doc.new_text();
    text->parent = node_;
    text->parent_key = entry.key();
    text->set_owner(entry.id);
    // Registering the text under its entry's fresh id is what lets resolve_sticky find it by
    // owner.
    doc.texts_by_owner.add(entry.id, text);
    entry.set_type(text);
    doc.note_embed_kind(node_, entry);
    return TextRef(text);
}

MapRef MapRef::set_map(Transaction& txn, std::string_view key) const {
    MapEntry& entry = put_entry(node_, txn, key);
    DocState& doc = *node_->doc;
    MapNode* map = doc.new_map();
    map->parent = node_;
    map->parent_key = entry.key();
    map->set_owner(entry.id);
    // Only texts are added to texts_by_owner; a nested map is reached only through its parent
    // entry.
    entry.set_type(map);
    doc.note_embed_kind(node_, entry);
    return MapRef(map);
}

std::optional<Out> MapRef::remove(Transaction& txn, std::string_view key) const {
    MapEntry* entry = node_->find(key);
    // A missing or already removed key returns before begin(), so nothing is recorded and the map
    // is not marked changed.
    if (!entry || entry->deleted()) return std::nullopt;
    DocState& doc = *node_->doc;
    doc.begin(txn);
    doc.record_old_value(node_, *entry);
    std::optional<Out> old = entry_out(*entry);
    // The entry stays as a tombstone holding its key's place in insertion order; its id goes into
    // both delete sets.
    entry->set_deleted(true);
    entry->clear_value();
    doc.txn->deletes.add(entry->id, 1);
    doc.deleted.add(entry->id, 1);
    doc.note_embed_kind(node_, *entry);
    doc.mark_changed(node_);
    return old;
}

std::vector<std::pair<std::string, Out>> MapRef::entries() const {
    std::vector<std::pair<std::string, Out>> out;
    for (const auto& entry : node_->entries)
        if (auto value = entry_out(entry)) out.emplace_back(*entry.key(), std::move(*value));
    return out;
}

void MapRef::visit_entries(const std::function<void(const EntryView&)>& visit) const {
    for (const auto& entry : node_->entries) {
        if (entry.deleted()) continue;
        if (entry.type() == nullptr) {
            // The map or text handle is a local of this iteration, so the pointers in a view are
            // good only during the call to visit.
            visit(EntryView{*entry.key(), &entry.value(), nullptr});
        } else if (entry.type()->kind == NodeKind::Map) {
            const MapRef map(static_cast<MapNode*>(entry.type()));
            visit(EntryView{*entry.key(), nullptr, &map});
        } else {
            const TextRef text(static_cast<TextNode*>(entry.type()));
            visit(EntryView{*entry.key(), nullptr, nullptr, &text});
        }
    }
}

std::vector<std::string> MapRef::keys() const {
    std::vector<std::string> out;
    for (const auto& entry : node_->entries)
        if (!entry.deleted()) out.push_back(*entry.key());
    return out;
}

Subscription MapRef::observe(MapObserver observer) const {
    DocState& doc = *node_->doc;
    // Ids count up per document, so cancelling removes only this registration, even when the same
    // observer is registered twice.
    const std::uint64_t id = doc.next_observer_id++;
    node_->extras_box().keys.emplace_back(id, std::move(observer));
    MapNode* node = node_;
    // Nodes live as long as the document's state, which the subscription
    // checks before it touches the node.
    return Subscription(doc.self, [node, id](DocState&) {
        std::erase_if(node->extras_box().keys, [id](const auto& e) { return e.first == id; });
    });
}

void MapRef::observe_deep(std::string key, DeepObserver observer) const {
    auto& deep = node_->extras_box().deep;
    // A linear search by key; a match replaces the earlier observer in place and keeps its
    // position.
    for (auto& [k, existing] : deep) {
        if (k == key) {
            existing = std::move(observer);
            return;
        }
    }
    deep.emplace_back(std::move(key), std::move(observer));
}

void MapRef::unobserve_deep(std::string_view key) const {
    std::erase_if(node_->extras_box().deep, [key](const auto& e) { return e.first == key; });
}

}  // namespace platform::crdt
