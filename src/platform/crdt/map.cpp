#include <algorithm>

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
    doc.record_old_value(map, key);
    MapEntry& entry = map->slot(key);
    if (!entry.deleted) {
        doc.txn->deletes.add(entry.id, 1);
        doc.deleted.add(entry.id, 1);
    }
    entry.id = doc.take_clock(1);
    entry.deleted = false;
    entry.value = Value();
    entry.type = nullptr;
    doc.mark_changed(map);
    return entry;
}

}  // namespace

MapEntry* MapNode::find(std::string_view key) {
    if (lookup) {
        auto it = lookup->find(key);
        return it == lookup->end() ? nullptr : &entries[it->second];
    }
    for (auto& entry : entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

MapNode::Observers& MapNode::observer_lists() {
    if (!observers) observers = std::make_unique<Observers>();
    return *observers;
}

MapEntry& MapNode::slot(std::string_view key) {
    if (MapEntry* existing = find(key)) return *existing;
    entries.push_back(MapEntry{std::string(key), {}, true, Value(), nullptr});
    index_last_entry();
    return entries.back();
}

void MapNode::index_last_entry() {
    if (lookup) {
        lookup->emplace(entries.back().key, entries.size() - 1);
    } else if (entries.size() > LINEAR_LOOKUP_LIMIT) {
        lookup = std::make_unique<decltype(lookup)::element_type>();
        for (std::size_t i = 0; i < entries.size(); ++i) lookup->emplace(entries[i].key, i);
    }
}

std::optional<Out> MapRef::get(std::string_view key) const {
    const MapEntry* entry = node_->find(key);
    if (!entry) return std::nullopt;
    return entry_out(*entry);
}

const Value* MapRef::get_value(std::string_view key) const {
    const MapEntry* entry = node_->find(key);
    if (!entry || entry->deleted || entry->type) return nullptr;
    return &entry->value;
}

std::optional<Id> MapRef::owner_id() const {
    return node_->owner;
}

void MapRef::reserve(std::size_t entries) const {
    node_->entries.reserve(entries);
}

bool MapRef::contains(std::string_view key) const {
    const MapEntry* entry = node_->find(key);
    return entry && !entry->deleted;
}

std::size_t MapRef::size() const {
    return static_cast<std::size_t>(std::count_if(node_->entries.begin(), node_->entries.end(),
                                                  [](const MapEntry& e) { return !e.deleted; }));
}

void MapRef::set(Transaction& txn, std::string_view key, Value value) const {
    MapEntry& entry = put_entry(node_, txn, key);
    entry.value = std::move(value);
}

void MapRef::set_absent(Transaction& txn, std::string key, Value value) const {
    MapNode* map = node_;
    DocState& doc = *map->doc;
    doc.begin(txn);
    doc.record_old_value(map, key);
    map->entries.push_back(MapEntry{std::move(key), doc.take_clock(1), false, std::move(value), nullptr});
    map->index_last_entry();
    doc.mark_changed(map);
}

TextRef MapRef::set_text(Transaction& txn, std::string_view key) const {
    MapEntry& entry = put_entry(node_, txn, key);
    DocState& doc = *node_->doc;
    TextNode* text = doc.new_text();
    text->parent = node_;
    text->parent_key = std::string(key);
    text->owner = entry.id;
    doc.texts_by_owner[entry.id] = text;
    entry.type = text;
    return TextRef(text);
}

MapRef MapRef::set_map(Transaction& txn, std::string_view key) const {
    MapEntry& entry = put_entry(node_, txn, key);
    DocState& doc = *node_->doc;
    MapNode* map = doc.new_map();
    map->parent = node_;
    map->parent_key = std::string(key);
    map->owner = entry.id;
    entry.type = map;
    return MapRef(map);
}

std::optional<Out> MapRef::remove(Transaction& txn, std::string_view key) const {
    MapEntry* entry = node_->find(key);
    if (!entry || entry->deleted) return std::nullopt;
    DocState& doc = *node_->doc;
    doc.begin(txn);
    doc.record_old_value(node_, key);
    std::optional<Out> old = entry_out(*entry);
    entry->deleted = true;
    entry->value = Value();
    doc.txn->deletes.add(entry->id, 1);
    doc.deleted.add(entry->id, 1);
    doc.mark_changed(node_);
    return old;
}

std::vector<std::pair<std::string, Out>> MapRef::entries() const {
    std::vector<std::pair<std::string, Out>> out;
    for (const auto& entry : node_->entries)
        if (auto value = entry_out(entry)) out.emplace_back(entry.key, std::move(*value));
    return out;
}

std::vector<std::string> MapRef::keys() const {
    std::vector<std::string> out;
    for (const auto& entry : node_->entries)
        if (!entry.deleted) out.push_back(entry.key);
    return out;
}

Subscription MapRef::observe(MapObserver observer) const {
    DocState& doc = *node_->doc;
    const std::uint64_t id = doc.next_observer_id++;
    node_->observer_lists().keys.emplace_back(id, std::move(observer));
    MapNode* node = node_;
    // Nodes live as long as the document's state, which the subscription
    // checks before it touches the node.
    return Subscription(doc.self, [node, id](DocState&) {
        std::erase_if(node->observer_lists().keys, [id](const auto& e) { return e.first == id; });
    });
}

void MapRef::observe_deep(std::string key, DeepObserver observer) const {
    auto& deep = node_->observer_lists().deep;
    for (auto& [k, existing] : deep) {
        if (k == key) {
            existing = std::move(observer);
            return;
        }
    }
    deep.emplace_back(std::move(key), std::move(observer));
}

void MapRef::unobserve_deep(std::string_view key) const {
    std::erase_if(node_->observer_lists().deep, [key](const auto& e) { return e.first == key; });
}

}  // namespace platform::crdt
