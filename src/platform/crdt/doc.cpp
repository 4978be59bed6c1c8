/*
 * Holds the document state behind the CRDT doc: clock allocation and state vectors, ownership of
 * map and text nodes, interned entry keys, sharing of equal value maps, and transaction
 * bookkeeping with observer dispatch at commit. Doc::transact opens a TxnState on the shared
 * DocState or joins the open one, and Transaction::commit, also run by its destructor, hands that
 * state to DocState::commit. Meanwhile mark_changed and record_old_value leave marks on nodes and
 * entries. Commit clears those marks, works out key changes for observed maps, then delivers key,
 * deep and update events in that order. Subscriptions hold a weak pointer to the state and remove
 * their observer when they go.
 */
#include "platform/crdt/doc.hpp"

#include <algorithm>
#include <random>

#include <sys/random.h>

#include <fmt/format.h>

#include "platform/crdt/store.hpp"

namespace platform::crdt {

// A client appears in its own vector only once it has taken a clock. With foreign {7:3} and client
// 5 at clock 0 the result is {7:3}; after take_clock(4) it is {7:3, 5:4}.
StateVector DocState::state_vector() const {
    StateVector sv = foreign;
    if (next_clock > 0) sv[client_id] = next_clock;
    return sv;
}

// Reserves `length` consecutive clocks and returns the id of the first. With next_clock 10 and
// length 3 the id is (client, 10) and the next call starts at 13.
Id DocState::take_clock(std::uint64_t length) {
    const Id id{client_id, next_clock};
    next_clock += length;
    return id;
}

// The kind picks the concrete type to delete, so that type's destructor runs; any kind other than
// Map is deleted as a text.
void NodeDelete::operator()(TypeNode* node) const {
    if (node == nullptr) return;
    if (node->kind == NodeKind::Map)
        delete static_cast<MapNode*>(node);
    else
        delete static_cast<TextNode*>(node);
}

// created_txn holds the current sequence number, so mark_changed and record_old_value skip a node
// made in the same transaction, whose whole content is new anyway.
MapNode* DocState::new_map() {
    auto* node = new MapNode(this);
    nodes.push_back(NodePtr(node));
    node->created_txn = txn_seq;
    return node;
}

TextNode* DocState::new_text() {
    auto* node = new TextNode(this);
    nodes.push_back(NodePtr(node));
    node->created_txn = txn_seq;
    return node;
}

// Only when a key was kept by keep_embed_kind can note_embed_kind later learn the kind, so a new
// embed starts as none rather than unknown.
std::uint8_t DocState::new_embed_kind() const {
    return embed_kinds->key ? EMBED_KIND_NONE : EMBED_KIND_UNKNOWN;
}

// Only entries of a map with an embedding item, under the kept key, set the item's kind; keys are
// compared by pointer, so only the interned key matches.
void DocState::note_embed_kind(MapNode* map, const MapEntry& entry) {
    Item* item = map->embedding_item();
    EmbedKinds& kinds = *embed_kinds;
    if (item == nullptr || entry.key() != kinds.key) return;
    const auto text =
        entry.deleted() || entry.type() ? std::nullopt : entry.value().as_string();
    // A deleted entry, a nested type or a non-string value all mean no kind.
    if (!text) {
        item->kind = EMBED_KIND_NONE;
        return;
    }
    const auto known = std::ranges::find_if(
        kinds.texts, [&](const std::string* kind) { return *kind == *text; });
    if (known != kinds.texts.end()) {
        // A known text at index i is stored as 2 + i. A new one is appended first, so 1 + the new
        // size gives the same number: the first new kind becomes 2. 254 texts end at 255, the
        // byte's largest value.
        item->kind = static_cast<std::uint8_t>(2 + (known - kinds.texts.begin()));
    } else if (kinds.texts.size() < 254) {
        // Kinds are a handful of words; past the byte's room the map tells.
        kinds.texts.push_back(&*keys->insert(std::string(*text)).first);
        item->kind = static_cast<std::uint8_t>(1 + kinds.texts.size());
    } else {
        item->kind = EMBED_KIND_UNKNOWN;
    }
}

// Reserves room in whichever form is in use now.
void TextsByOwner::reserve(std::size_t more) {
    if (hashed_)
        hashed_->reserve(hashed_->size() + more);
    else
        ordered_.reserve(ordered_.size() + more);
}

// After the move the vector is swapped with an empty one so its storage is freed, and the map
// stays hashed for good.
void TextsByOwner::to_hashed() {
    hashed_ = std::make_unique<std::unordered_map<Id, TextNode*, IdHash>>(ordered_.size());
    for (const auto& [owner, text] : ordered_) hashed_->emplace(owner, text);
    std::vector<std::pair<Id, TextNode*>>().swap(ordered_);
}

void TextsByOwner::add(Id owner, TextNode* text) {
    // The sorted vector is kept while owners arrive in strictly increasing order, so find can
    // bisect it. Adding (1,0) and then (1,5) stays sorted, but a following (1,3) or a repeated
    // owner switches to the hash map, where a repeat replaces the earlier text.
    if (!hashed_ && (ordered_.empty() || ordered_.back().first < owner)) {
        ordered_.emplace_back(owner, text);
        return;
    }
    if (!hashed_) to_hashed();
    (*hashed_)[owner] = text;
}

// On a clash the text already here wins. `from` is left empty either way. A hashed `from` has an
// empty vector, so the second loop then adds nothing.
void TextsByOwner::merge(TextsByOwner& from) {
    const auto take = [this](Id owner, TextNode* text) {
        if (find(owner) == nullptr) add(owner, text);
    };
    if (from.hashed_)
        for (const auto& [owner, text] : *from.hashed_) take(owner, text);
    for (const auto& [owner, text] : from.ordered_) take(owner, text);
    from = TextsByOwner();
}

TextNode* TextsByOwner::find(Id owner) const {
    if (hashed_) {
        const auto found = hashed_->find(owner);
        return found == hashed_->end() ? nullptr : found->second;
    }
    // Binary search is valid because add keeps the vector sorted by owner while it is in use.
    const auto found = std::ranges::lower_bound(ordered_, owner, {},
                                                [](const auto& entry) { return entry.first; });
    return found != ordered_.end() && found->first == owner ? found->second : nullptr;
}

MapNode* DocState::find_root(std::string_view name) const {
    // A linear scan over the few named roots.
    for (const auto& [root_name, node] : roots)
        if (root_name == name) return node;
    return nullptr;
}

namespace {

std::size_t recent_key_slot(std::string_view key) {
    // The slot mixes the length with the first, middle and last bytes into 0..63. For "ab": 2*7 +
    // 97*3 + 98*5 + 98 = 893, and 893 & 63 = 61.
    if (key.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(key[i]); };
    return (key.size() * 7 + byte(0) * 3 + byte(key.size() / 2) * 5 + byte(key.size() - 1)) & 63;
}

}  // namespace

const std::string* DocState::intern_key(std::string_view key) {
    // Each slot caches one recent key ahead of the set lookup, and a miss overwrites it. Pointers
    // into the set's nodes stay valid as the set grows.
    const std::string*& recent = recent_keys[recent_key_slot(key)];
    if (recent != nullptr && *recent == key) return recent;
    auto found = keys->find(key);
    if (found == keys->end()) found = keys->emplace(key).first;
    return recent = &*found;
}

const std::string* DocState::intern_key(std::string&& key) {
    const std::string*& recent = recent_keys[recent_key_slot(key)];
    if (recent != nullptr && *recent == key) return recent;
    auto found = keys->find(key);
    if (found == keys->end()) found = keys->insert(std::move(key)).first;
    return recent = &*found;
}

const std::string* DocState::entry_key(const MapNode& map, std::string_view key) {
    // Root maps (no parent) store a copy of each key in root_keys instead of interning it, so the
    // same text under a root gives distinct pointers.
    if (map.parent != nullptr) return intern_key(key);
    return &root_keys->emplace_back(key);
}

const std::string* DocState::entry_key(const MapNode& map, std::string&& key) {
    if (map.parent != nullptr) return intern_key(std::move(key));
    return &root_keys->emplace_back(std::move(key));
}

namespace {

// A cheap hash of a map's keys: maps of one shape (a cell's formatting)
// meet in one place, where they are compared whole.
std::size_t key_shape(const ValueMap& map) {
    // Only key lengths and middle bytes enter the shape, never values. For a map with the one key
    // "b": 1, then 1*31+1 = 32, then 32*31+98 = 1090, and 1090 ^ (1090 >> 7) = 1098.
    std::size_t shape = map.size();
    for (const auto& [key, value] : map) {
        const std::string_view k = key;
        shape = shape * 31 + k.size();
        if (!k.empty()) shape = shape * 31 + static_cast<unsigned char>(k[k.size() / 2]);
    }
    return shape ^ (shape >> 7);
}

}  // namespace

void DocState::share_nested(Value& value) {
    // Below first, so that a map compares its nested maps by their nodes.
    const auto share = [this](Value& inner) {
        share_nested(inner);
        const ValueMap* map = inner.as_map();
        // A map held elsewhere too is shared already (a run's formatting).
        if (map == nullptr || map->empty() || map->shared()) return;
        // One slot per shape: an equal map takes the slot's storage, and an unequal one replaces
        // the slot, so the most recent map of that shape is kept.
        ValueMap& known = nested_maps[key_shape(*map) % nested_maps.size()];
        if (known == *map)
            inner = Value(known);
        else
            known = *map;
    };
    // Array elements are shared one by one. A top-level map is not put in nested_maps itself; only
    // its nested maps are.
    if (Array* array = value.array_to_change()) {
        for (Value& element : *array) share(element);
        return;
    }
    ValueMap* map = value.map_to_change();
    // A map another holds was met before, or is not this document's to change.
    if (map == nullptr || map->shared()) return;
    for (auto& [key, element] : *map) share(element);
}

void DocState::share_recent(Value& value) {
    // Nested maps are shared first, then the top-level map is matched against a small ring of
    // recent maps. A miss overwrites the oldest slot round-robin.
    share_nested(value);
    const ValueMap* map = value.as_map();
    if (map == nullptr || map->empty()) return;
    for (const ValueMap& known : recent_maps) {
        // The size check rejects most misses before a full comparison.
        if (known.size() == map->size() && known == *map) {
            value = Value(known);
            return;
        }
    }
    recent_maps[next_recent_map] = *map;
    next_recent_map = (next_recent_map + 1) % recent_maps.size();
}

void DocState::mark_changed(TypeNode* node) {
    // A node joins the changed list at most once per transaction, and only if it already existed
    // when the transaction began.
    if (!txn || node->created_txn == txn_seq || node->changed_in_txn) return;
    node->changed_in_txn = true;
    txn->changed_types.push_back(node);
}

void DocState::record_old_value(MapNode* map, MapEntry& entry) {
    if (!txn || map->created_txn == txn_seq || entry.old_recorded()) return;
    // txn_old_values is one past the map's index in old_values, with 0 meaning none yet, so later
    // entries find their list without a search.
    if (map->txn_old_values == 0) {
        txn->old_values.push_back(TxnState::OldValues{map, {}});
        map->txn_old_values = static_cast<std::uint32_t>(txn->old_values.size());
    }
    // The entry's value is recorded only before its first change in the transaction, and its
    // position is stored as an index into the map's entries.
    entry.set_old_recorded(true);
    txn->old_values[map->txn_old_values - 1].list.emplace_back(
        static_cast<std::size_t>(&entry - map->entries.data()), entry_out(entry));
}

std::optional<Out> entry_out(const MapEntry& entry) {
    if (entry.deleted()) return std::nullopt;
    if (entry.type() == nullptr) return Out{entry.value()};
    if (entry.type()->kind == NodeKind::Text) return Out{TextRef(static_cast<TextNode*>(entry.type()))};
    return Out{MapRef(static_cast<MapNode*>(entry.type()))};
}

namespace {

std::vector<KeyChange> key_changes(
    MapNode* map, const std::vector<std::pair<std::size_t, std::optional<Out>>>& olds) {
    std::vector<KeyChange> changes;
    for (const auto& [place, old] : olds) {
        const MapEntry& entry = map->entries[place];
        std::optional<Out> now = entry_out(entry);
        // An entry absent both before and after, such as one inserted and then removed in the same
        // transaction, yields no change. One present both times counts as Updated without its
        // values being compared.
        if (!old && !now) continue;
        const KeyChangeKind kind = !old   ? KeyChangeKind::Inserted
                                   : !now ? KeyChangeKind::Removed
                                          : KeyChangeKind::Updated;
        changes.push_back({*entry.key(), kind, old, now});
    }
    return changes;
}

// Whether the type or a map above it has deep observers.
bool deep_observed(const TypeNode* node) {
    // The walk starts at the node itself, so a map with its own deep observers counts.
    for (const TypeNode* up = node; up; up = up->parent)
        if (up->kind == NodeKind::Map) {
            const auto* map = static_cast<const MapNode*>(up);
            if (map->extras && !map->extras->deep.empty()) return true;
        }
    return false;
}

// The transaction's marks on the store's nodes and entries, cleared before
// any observer runs, so that a write of an observer starts afresh.
void clear_transaction_marks(const TxnState& t) {
    for (const TxnState::OldValues& olds : t.old_values) {
        olds.map->txn_old_values = 0;
        for (const auto& [place, old] : olds.list) olds.map->entries[place].set_old_recorded(false);
    }
    for (TypeNode* node : t.changed_types) node->changed_in_txn = false;
}

std::vector<PathSegment> path_between(const TypeNode* ancestor, TypeNode* node) {
    std::vector<PathSegment> path;
    // Segments are gathered from the node upward: a key under a map, an offset under a text.
    // Reversing makes the path read from the ancestor down. If the ancestor is not above the node,
    // the walk stops at the root.
    for (TypeNode* cur = node; cur != ancestor && cur->parent; cur = cur->parent) {
        if (cur->parent->kind == NodeKind::Map) {
            path.emplace_back(*cur->parent_key);
        } else {
            auto* text = static_cast<TextNode*>(cur->parent);
            path.emplace_back(static_cast<std::uint32_t>(text->offset_of(cur->parent_item)));
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

void DocState::commit(const Transaction& view) {
    // The transaction is taken off the state first, so a write made by an observer opens a new
    // transaction rather than joining this one.
    std::unique_ptr<TxnState> t = std::move(txn);
    if (!t) return;
    // The deletes are normalized before any event carries them.
    t->deletes.normalize();
    const StateVector after = state_vector();
    // Observers run after the store is consistent and may read it freely.

    clear_transaction_marks(*t);

    std::unordered_map<MapNode*, std::vector<KeyChange>> changes_by_map;
    for (const TxnState::OldValues& olds : t->old_values) {
        MapNode* map = olds.map;
        // Changes no observer can see are not worked out.
        const bool key_observed = map->extras && !map->extras->keys.empty();
        if (!key_observed && !deep_observed(map)) continue;
        auto changes = key_changes(map, olds.list);
        if (changes.empty()) continue;
        if (map->extras) {
            // Observer lists are copied before the calls, so an observer may subscribe or
            // unsubscribe while they run.
            auto observers = map->extras->keys;
            const MapEvent event{MapRef(map), changes};
            for (auto& [id, observer] : observers) observer(view, event);
        }
        changes_by_map.emplace(map, std::move(changes));
    }

    std::vector<std::pair<MapNode*, std::vector<DeepChange>>> deep;
    // Deep changes are grouped per observing map in order of first appearance, found by a linear
    // search.
    auto deep_list = [&](MapNode* owner) -> std::vector<DeepChange>& {
        for (auto& [m, list] : deep)
            if (m == owner) return list;
        deep.emplace_back(owner, std::vector<DeepChange>{});
        return deep.back().second;
    };
    for (TypeNode* node : t->changed_types) {
        if (!deep_observed(node)) continue;
        std::vector<std::string> keys;
        if (node->kind == NodeKind::Map) {
            auto* map = static_cast<MapNode*>(node);
            auto found = changes_by_map.find(map);
            // A changed map without key changes gives no deep change. A text gives one with no
            // keys.
            if (found == changes_by_map.end()) continue;
            for (const auto& c : found->second) keys.push_back(c.key);
        }
        // Every deep-observed map on the chain, the node included, gets its own change with a path
        // relative to itself.
        for (TypeNode* up = node; up; up = up->parent) {
            if (up->kind != NodeKind::Map) continue;
            auto* owner = static_cast<MapNode*>(up);
            if (!owner->extras || owner->extras->deep.empty()) continue;
            std::variant<MapRef, TextRef> target = MapRef(nullptr);
            if (node->kind == NodeKind::Map)
                target = MapRef(static_cast<MapNode*>(node));
            else
                target = TextRef(static_cast<TextNode*>(node));
            deep_list(owner).push_back(DeepChange{path_between(owner, node), target, keys});
        }
    }
    for (auto& [owner, list] : deep) {
        auto observers = owner->extras->deep;
        for (auto& [key, observer] : observers) observer(view, list);
    }

    auto update_observers = this->update_observers;
    // The update event spans the state vector from before the first write to the one at commit.
    const UpdateEvent event{t->origin, t->deletes, t->before, after};
    for (auto& [id, observer] : update_observers) observer(event);
}

TxnState& DocState::begin(Transaction& t) {
    // Opens a transaction on first use when none is open, taking t's origin and making t the one
    // that commits it.
    if (!txn) {
        auto fresh = std::make_unique<TxnState>();
        fresh->origin = t.origin_copy_;
        fresh->before = state_vector();
        txn = std::move(fresh);
        ++txn_seq;
        t.owner_ = true;
    }
    return *txn;
}

Transaction::Transaction(Transaction&& other) noexcept
    : doc_(other.doc_), owner_(other.owner_), origin_copy_(std::move(other.origin_copy_)) {
    // Only the moved-to transaction may commit now.
    other.owner_ = false;
}

Transaction::~Transaction() {
    commit();
}

void Transaction::commit() {
    // Only the owning transaction commits, and only once. The origin is copied out before the
    // state drops its transaction, so origin() still answers afterwards.
    if (!owner_) return;
    owner_ = false;
    DocState& state = doc_->state();
    if (!state.txn) return;
    origin_copy_ = state.txn->origin;
    state.commit(*this);
}

const Origin& Transaction::origin() const {
    const DocState& state = doc_->state();
    if (state.txn) return state.txn->origin;
    return origin_copy_;
}

Subscription::Subscription(std::weak_ptr<DocState> state, std::function<void(DocState&)> cancel)
    : state_(std::move(state)), cancel_(std::move(cancel)) {}

// The observer this subscription held is cancelled first, as long as its state is still alive.
Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this == &other) return *this;
    if (auto s = state_.lock(); s && cancel_) cancel_(*s);
    state_ = std::move(other.state_);
    cancel_ = std::move(other.cancel_);
    other.cancel_ = nullptr;
    return *this;
}

Subscription::~Subscription() {
    // Once the state has been destroyed the lock fails and nothing is cancelled.
    if (auto s = state_.lock(); s && cancel_) cancel_(*s);
}

Doc::Doc(DocOptions options) : state_(std::make_shared<DocState>()) {
    state_->self = state_;
    state_->client_id = options.client_id;
    state_->guid = std::move(options.guid);
}

Doc::~Doc() = default;

void Doc::keep_embed_kind(std::string_view key) {
    // The key is interned, so note_embed_kind can match entries by pointer.
    state_->embed_kinds->key = state_->intern_key(key);
}

std::uint64_t Doc::client_id() const {
    return state_->client_id;
}
const std::string& Doc::guid() const {
    return state_->guid;
}

void Doc::reserve_texts(std::size_t count) {
    state_->texts_by_owner.reserve(count);
    state_->nodes.reserve(state_->nodes.size() + count);
}

// Created on first use. Setting created_txn to 0 matches no live transaction, whose sequence is at
// least 1, so changes to a root made in the current transaction are still recorded.
MapRef Doc::root_map(std::string_view name) {
    if (MapNode* existing = state_->find_root(name)) return MapRef(existing);
    MapNode* node = state_->new_map();
    node->created_txn = 0;  // roots exist before any transaction
    state_->roots.emplace_back(std::string(name), node);
    return MapRef(node);
}

std::optional<MapRef> Doc::find_root(std::string_view name) const {
    if (MapNode* node = state_->find_root(name)) return MapRef(node);
    return std::nullopt;
}

std::vector<std::string> Doc::root_names() const {
    std::vector<std::string> names;
    for (const auto& [name, node] : state_->roots) names.push_back(name);
    return names;
}

Transaction Doc::transact(Origin origin) {
    // A nested call joins the open transaction: it does not own it, keeps the outer origin, and
    // ignores the one passed.
    if (state_->txn) {
        Transaction joined(this, false);
        joined.origin_copy_ = state_->txn->origin;
        return joined;
    }
    auto txn = std::make_unique<TxnState>();
    txn->origin = std::move(origin);
    txn->before = state_->state_vector();
    state_->txn = std::move(txn);
    ++state_->txn_seq;
    Transaction opened(this, true);
    opened.origin_copy_ = state_->txn->origin;
    return opened;
}

bool Doc::in_transaction() const {
    return state_->txn != nullptr;
}

StateVector Doc::state_vector() const {
    return state_->state_vector();
}

Subscription Doc::observe_update(UpdateObserver observer) {
    // Ids come from a counter, so cancelling removes exactly this observer.
    const std::uint64_t id = state_->next_observer_id++;
    state_->update_observers.emplace_back(id, std::move(observer));
    return Subscription(state_, [id](DocState& s) {
        std::erase_if(s.update_observers, [id](const auto& e) { return e.first == id; });
    });
}

std::string uuid_v4_text(std::uint64_t high, std::uint64_t low) {
    // The version nibble (bits 12 to 15 of high) becomes 4, and the top two bits of low become 10.
    // High and low both 0 give "00000000-0000-4000-8000-000000000000".
    high = (high & ~std::uint64_t{0xF000}) | std::uint64_t{0x4000};
    low = (low & ~(std::uint64_t{0xC} << 60)) | (std::uint64_t{0x8} << 60);
    const std::string hex = fmt::format("{:016x}{:016x}", high, low);
    return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4),
                       hex.substr(16, 4), hex.substr(20));
}

std::string random_uuid_v4() {
    // One system call per document: every edit builds a document, and
    // opening a random_device costs more than the rest of a small edit.
    std::uint64_t bits[2];
    if (getrandom(bits, sizeof bits, 0) == static_cast<ssize_t>(sizeof bits))
        return uuid_v4_text(bits[0], bits[1]);
    // If getrandom fails or returns fewer bytes, random_device is used instead, with each 64-bit
    // word built from two draws.
    std::random_device device;
    auto draw64 = [&] { return (std::uint64_t{device()} << 32) | std::uint64_t{device()}; };
    const std::uint64_t high = draw64();
    return uuid_v4_text(high, draw64());
}

}  // namespace platform::crdt
