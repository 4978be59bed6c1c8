#pragma once
// The document's inner store, shared by the files of this layer only.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/string_hash.hpp"
#include "platform/crdt/doc.hpp"

namespace platform::crdt {

using AttrsPtr = std::shared_ptr<const Attrs>;

// An item's attributes: the document's one copy of the set (AttrsTable),
// held by the address of its entry there, so an item holds one word
// instead of a counted pointer's two. Null: no attributes.
class AttrsRef {
  public:
    AttrsRef() = default;
    explicit AttrsRef(const AttrsPtr* entry) : entry_(entry) {}

    explicit operator bool() const { return entry_ != nullptr; }
    const Attrs& operator*() const { return **entry_; }
    const Attrs* operator->() const { return entry_->get(); }
    // The counted pointer, null for none; good while the document lives.
    const AttrsPtr& shared() const { return entry_ ? *entry_ : none(); }
    operator const AttrsPtr&() const { return shared(); }  // NOLINT
    bool operator==(const AttrsRef& other) const { return entry_ == other.entry_; }

  private:
    static const AttrsPtr& none() {
        static const AttrsPtr empty;
        return empty;
    }
    const AttrsPtr* entry_ = nullptr;
};

struct IdHash {
    std::size_t operator()(const Id& id) const {
        return std::hash<std::uint64_t>{}(id.clock * 0x9E3779B97F4A7C15ULL ^ id.client);
    }
};

enum class NodeKind : std::uint8_t { Text, Map };

struct Item;

// 56 bytes before a map's or text's own fields: a document holds a map per
// record and a text per table cell. Nodes are freed by their kind
// (NodeDelete), not through a virtual destructor.
struct TypeNode {
    TypeNode(NodeKind k, DocState* d) : kind(k), doc(d) {}
    NodeKind kind;
    // Marked changed by the open transaction; cleared as it commits.
    bool changed_in_txn = false;
    bool has_owner = false;
    // One past the map's place among the open transaction's old values, or
    // 0; cleared as it commits.
    std::uint32_t txn_old_values = 0;
    DocState* doc;
    // The map entry or embed item that created the type; roots have none.
    Id owner_id;
    std::optional<Id> owner() const { return has_owner ? std::optional<Id>(owner_id) : std::nullopt; }
    void set_owner(Id id) {
        owner_id = id;
        has_owner = true;
    }
    TypeNode* parent = nullptr;
    // Which of the two holds follows the parent's kind.
    union {
        const std::string* parent_key = nullptr;  // when the parent is a map; held by DocState
        Item* parent_item;  // when the parent is a text
    };
    // The item holding the type, null unless its parent is a text.
    Item* embedding_item() const {
        return parent && parent->kind == NodeKind::Text ? parent_item : nullptr;
    }
    std::uint64_t created_txn = 0;
};

struct NodeDelete {
    void operator()(TypeNode* node) const;
};
using NodePtr = std::unique_ptr<TypeNode, NodeDelete>;

// An item's text, held in place up to 15 bytes: items are the most
// numerous records of a story, and a std::string is twice as wide.
using ItemText = InlineText<16>;

// 56 bytes: an item holds a text or an embedded map, never both, so the
// two share their room, told apart by `embed`.
struct Item {
    Item() noexcept : text() {}
    Item(const Item& other) : Item() { *this = other; }
    Item(Item&& other) noexcept : Item() { *this = std::move(other); }
    Item& operator=(const Item& other) {
        if (this == &other) return *this;
        copy_fields(other);
        if (other.embed)
            set_embed(other.map);
        else
            set_text(other.text);
        return *this;
    }
    Item& operator=(Item&& other) noexcept {
        if (this == &other) return *this;
        copy_fields(other);
        if (other.embed)
            set_embed(other.map);
        else
            set_text(std::move(other.text));
        return *this;
    }
    ~Item() {
        if (!embed) text.~ItemText();
    }

    // Makes the item an embed of the map (null until the map is made).
    void set_embed(MapNode* content) {
        if (!embed) text.~ItemText();
        embed = true;
        map = content;
    }

    Id id;
    std::uint32_t len = 0;  // UTF-16 units
    bool deleted = false;
    bool embed = false;  // read only: set_embed makes an embed
    // An embed's kind (DocState::embed_kinds): EMBED_KIND_UNKNOWN, EMBED_KIND_NONE
    // or 2 + its place among the kind texts.
    std::uint8_t kind = 0;
    union {
        ItemText text;  // UTF-8, unless an embed; dropped once deleted
        MapNode* map;   // an embed's content
    };
    AttrsRef attrs;  // null: no attributes
    struct Block* block = nullptr;

  private:
    void copy_fields(const Item& other) {
        id = other.id;
        len = other.len;
        deleted = other.deleted;
        kind = other.kind;
        attrs = other.attrs;
        block = other.block;
    }
    template <class T>
    void set_text(T&& given) {
        if (embed) {
            ::new (&text) ItemText(std::forward<T>(given));
            embed = false;
        } else {
            text = std::forward<T>(given);
        }
    }
};
static_assert(sizeof(Item) == 56);

struct Block {
    std::vector<Item*> items;
    std::uint64_t live = 0;
    std::size_t index = 0;
};

inline constexpr std::uint8_t EMBED_KIND_UNKNOWN = 0;  // not kept: read the map
inline constexpr std::uint8_t EMBED_KIND_NONE = 1;     // no text under the kind key

// Items longer than this are cut, so that splitting one stays cheap.
inline constexpr std::uint32_t MAX_ITEM_UNITS = 1024;
// A block is split in two when it holds more items than this.
inline constexpr std::size_t MAX_BLOCK_ITEMS = 128;
// The room a text's first block starts with.
inline constexpr std::size_t FIRST_BLOCK_ITEMS = 4;

struct Position {
    std::size_t block = 0;
    std::size_t index = 0;  // item index inside the block; may equal its size
};

// A text's items at stable addresses, in chunks that grow with the text:
// most texts are a table cell's few items, and a long one takes its items
// a few hundred at a time instead of a handful.
class ItemArena {
  public:
    Item* add(Item item);
    template <class F>
    void for_each(F&& visit) {
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            const std::size_t used = c + 1 == chunks_.size() ? last_used_ : chunk_size(c);
            for (std::size_t i = 0; i < used; ++i) visit(chunks_[c][i]);
        }
    }

  private:
    static std::size_t chunk_size(std::size_t chunk) {
        return chunk < 6 ? std::size_t{4} << chunk : std::size_t{256};
    }
    std::vector<std::unique_ptr<Item[]>> chunks_;
    std::size_t last_used_ = 0;
};

struct TextNode : TypeNode {
    explicit TextNode(DocState* d);
    ItemArena arena;
    std::vector<std::unique_ptr<Block>> blocks;
    std::vector<std::uint64_t> fenwick;
    bool fenwick_dirty = true;
    std::uint64_t live_len = 0;
    // Items by identity: built on first need (sticky positions, removals
    // from an update) and kept current from then on. Most texts never
    // need it, so it is boxed.
    std::unique_ptr<std::map<Id, Item*>> id_index;
    AttrsRef last_attrs;

    // Makes an item boundary at the offset and returns the position of the
    // first item after it: right after the live unit before the offset.
    Position boundary_at(std::uint64_t offset);
    Item* new_item(Item proto);
    void insert_items(Position at, std::span<Item* const> items);
    void adjust_live(Block* block, std::int64_t delta);
    std::uint64_t offset_of(const Item* item);  // live units before the item
    Item* find_by_id(Id id);                    // the item holding the unit, or null
    const std::map<Id, Item*>& items_by_id();
    // The live item holding the unit and the unit's place in it.
    std::pair<Item*, std::uint32_t> unit_item(std::uint64_t unit);
    AttrsRef intern(Attrs attrs);
    // The same for attributes known to be sorted, each key once and none
    // null: copied only when the document holds no equal set yet.
    AttrsRef intern_clean(const Attrs& attrs);
    Item* item_at(Position p) const { return blocks[p.block]->items[p.index]; }
    // Moves to the next item; false at the end.
    bool advance(Position& p) const;
    Position normalize(Position p) const;

  private:
    void rebuild_fenwick();
    std::uint64_t prefix(std::size_t blocks_before) const;
    void append_fenwick(std::uint64_t live);
    std::size_t block_for_unit(std::uint64_t unit, std::uint64_t& before);
    Item* split(Item* item, std::uint32_t at);
    void split_block(std::size_t b);
};

// 48 bytes: records hold a few hundred thousand entries, so the two flags
// ride in the low bits of the key's pointer (keys are aligned to 8 bytes),
// and a shared type is held in the room of the plain value it excludes.
class MapEntry {
  public:
    // A removed entry under the key, as a key is entered before it is set.
    explicit MapEntry(const std::string* entry_key)
        : key_bits_(reinterpret_cast<std::uintptr_t>(entry_key) | DELETED) {
        ::new (&value_) Value();
    }
    MapEntry(MapEntry&& other) noexcept : id(other.id), key_bits_(other.key_bits_) {
        if (holds_type())
            type_ = other.type_;
        else
            ::new (&value_) Value(std::move(other.value_));
    }
    MapEntry& operator=(MapEntry&& other) noexcept {
        if (this == &other) return *this;
        drop_content();
        id = other.id;
        key_bits_ = other.key_bits_;
        if (holds_type())
            type_ = other.type_;
        else
            ::new (&value_) Value(std::move(other.value_));
        return *this;
    }
    MapEntry(const MapEntry&) = delete;
    MapEntry& operator=(const MapEntry&) = delete;
    ~MapEntry() { drop_content(); }

    Id id;

    // The document holds each key once (DocState::keys, a root's in
    // DocState::root_keys): records repeat a few dozen keys over and over.
    const std::string* key() const {
        return reinterpret_cast<const std::string*>(key_bits_ & ~FLAGS);
    }

    // The plain value; null while the entry holds a shared type.
    const Value& value() const { return holds_type() ? null_value() : value_; }
    // Holds the value from now on, and no shared type.
    void set_value(Value value) {
        if (holds_type()) {
            ::new (&value_) Value(std::move(value));
            key_bits_ &= ~HOLDS_TYPE;
        } else {
            value_ = std::move(value);
        }
    }
    // Drops a plain value; a shared type stays, as a removed entry keeps it.
    void clear_value() {
        if (!holds_type()) value_ = Value();
    }

    // Set when the entry holds a shared type.
    TypeNode* type() const { return holds_type() ? type_ : nullptr; }
    // Holds the type from now on, and a null value; null holds a null value.
    void set_type(TypeNode* type) {
        if (type == nullptr) {
            set_value(Value());
            return;
        }
        drop_content();
        type_ = type;
        key_bits_ |= HOLDS_TYPE;
    }
    bool deleted() const { return (key_bits_ & DELETED) != 0; }
    void set_deleted(bool deleted) { set_flag(DELETED, deleted); }
    // Its value before the open transaction is recorded; cleared as it
    // commits.
    bool old_recorded() const { return (key_bits_ & OLD_RECORDED) != 0; }
    void set_old_recorded(bool recorded) { set_flag(OLD_RECORDED, recorded); }

  private:
    static constexpr std::uintptr_t DELETED = 1;
    static constexpr std::uintptr_t OLD_RECORDED = 2;
    static constexpr std::uintptr_t HOLDS_TYPE = 4;
    static constexpr std::uintptr_t FLAGS = DELETED | OLD_RECORDED | HOLDS_TYPE;
    static_assert(alignof(std::string) > FLAGS);
    static const Value& null_value() {
        static const Value none;
        return none;
    }
    bool holds_type() const { return (key_bits_ & HOLDS_TYPE) != 0; }
    // Leaves the room of the content unset: the caller fills it next.
    void drop_content() {
        if (!holds_type()) value_.~Value();
        key_bits_ &= ~HOLDS_TYPE;
    }
    void set_flag(std::uintptr_t flag, bool on) {
        key_bits_ = on ? key_bits_ | flag : key_bits_ & ~flag;
    }
    std::uintptr_t key_bits_ = 0;
    union {
        Value value_;
        TypeNode* type_;
    };
};
static_assert(sizeof(MapEntry) == 48);

struct MapNode : TypeNode {
    explicit MapNode(DocState* d) : TypeNode(NodeKind::Map, d) {}
    std::vector<MapEntry> entries;  // first-insertion order of keys
    // Most maps are small records that nobody observes: the index and the
    // observer lists exist only once needed, in one box. The index is
    // open-addressed over the entries (one past an entry's place, 0 when
    // free, beside its key's hash): it holds no copy of a key, and each key
    // is hashed once per lookup or insertion, never again as the index grows.
    struct IndexSlot {
        std::uint32_t entry = 0;
        std::uint32_t hash = 0;
    };
    struct Extras {
        std::vector<IndexSlot> index;
        std::vector<std::pair<std::uint64_t, MapObserver>> keys;
        std::vector<std::pair<std::string, DeepObserver>> deep;
    };
    std::unique_ptr<Extras> extras;

    MapEntry* find(std::string_view key);
    MapEntry& slot(std::string_view key);
    // Enters the entry just appended in the key index, once there is one.
    void index_last_entry();
    // Room for this many entries, their index and their keys.
    void reserve(std::size_t count);
    Extras& extras_box();
    std::vector<IndexSlot>* built_index() const {
        return extras && !extras->index.empty() ? &extras->index : nullptr;
    }

  private:
    // The index slot holding the key, or the free slot where it would go.
    std::size_t probe(std::string_view key, std::uint32_t hash) const;
    void rebuild_index(std::size_t slots);
};

static_assert(sizeof(TypeNode) == 56);

struct TxnState {
    Origin origin;
    StateVector before;
    DeleteSet deletes;
    struct OldValues {
        MapNode* map = nullptr;
        // By the entry's place in the map, in the order first touched.
        std::vector<std::pair<std::size_t, std::optional<Out>>> list;
    };
    // Value of each touched key before the transaction, maps in the order
    // first touched; each map knows its place (`txn_old_values`) and each
    // entry whether it is listed, so a write looks nothing up.
    std::vector<OldValues> old_values;
    std::vector<TypeNode*> changed_types;
};

// One shared copy of each distinct attribute set in the document: a story
// writes the same few formats over and over.
struct AttrsTableHash {
    using is_transparent = void;
    std::size_t operator()(const Attrs& attrs) const { return attrs_hash(attrs); }
    std::size_t operator()(const AttrsPtr& attrs) const { return attrs_hash(*attrs); }
};
struct AttrsTableEqual {
    using is_transparent = void;
    static const Attrs& of(const Attrs& attrs) { return attrs; }
    static const Attrs& of(const AttrsPtr& attrs) { return *attrs; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return of(a) == of(b);
    }
};
using AttrsTable = std::unordered_set<AttrsPtr, AttrsTableHash, AttrsTableEqual>;

// Texts by the identity of the map entry holding them, for sticky
// positions. A document makes its texts in the order of its clock, so the
// list is kept in creation order, sorted as it grows, and searched by
// halves: a run of creations (a story per table cell) appends next to each
// other instead of landing in a hashed table's scattered slots. The first
// text out of that order (one learnt from an update) moves the list into a
// hashed table for good.
class TextsByOwner {
  public:
    void reserve(std::size_t more);
    // A later text under an identity already held replaces it.
    void add(Id owner, TextNode* text);
    // Keeps what this list holds under identities both hold.
    void merge(TextsByOwner& from);
    TextNode* find(Id owner) const;

  private:
    void to_hashed();
    std::vector<std::pair<Id, TextNode*>> ordered_;
    std::unique_ptr<std::unordered_map<Id, TextNode*, IdHash>> hashed_;
};

struct DocState {
    std::uint64_t client_id = 1;
    std::string guid;
    std::weak_ptr<DocState> self;
    std::uint64_t next_clock = 0;
    StateVector foreign;  // clocks of other clients, learnt from updates
    std::vector<NodePtr> nodes;
    std::vector<std::pair<std::string, MapNode*>> roots;
    TextsByOwner texts_by_owner;
    DeleteSet deleted;  // every removal so far
    std::unique_ptr<TxnState> txn;
    std::uint64_t txn_seq = 0;
    std::uint64_t next_observer_id = 1;
    std::vector<std::pair<std::uint64_t, UpdateObserver>> update_observers;
    // Items point into it (AttrsRef); a scratch state decoding an update
    // borrows it, as it does the keys.
    std::shared_ptr<AttrsTable> attrs_table = std::make_shared<AttrsTable>();
    // Every map key and name of a nested type, once. A document decoding an
    // update into a scratch state lends it its table, so that what the
    // scratch state builds can move over.
    std::shared_ptr<platform::StringSet> keys = std::make_shared<platform::StringSet>();
    // The keys of root maps, each held once in the order made. A root's
    // keys (a story per table cell) are its own and met nowhere else, so
    // they are not looked up among the other keys: a run of them lands
    // side by side instead of in the table's scattered buckets. Lent to a
    // scratch state as `keys` is.
    std::shared_ptr<std::deque<std::string>> root_keys =
        std::make_shared<std::deque<std::string>>();
    // The key whose text value each embedded map's item keeps as its kind
    // (Doc::keep_embed_kind), and the kind texts met so far, interned in
    // `keys`. Shared with a scratch state as `keys` is, so that the items it
    // builds keep their kinds as they move over.
    struct EmbedKinds {
        const std::string* key = nullptr;
        std::vector<const std::string*> texts;
    };
    std::shared_ptr<EmbedKinds> embed_kinds = std::make_shared<EmbedKinds>();
    // Keys interned lately, by a hash of a few of their bytes: records
    // written one after another repeat their keys in the same order, and a
    // hit costs one comparison instead of a hash of the whole key.
    std::array<const std::string*, 64> recent_keys{};
    // The last few map values written into records. A story's records
    // repeat a few formatting maps (each paragraph of a style holds the
    // same), so an equal map written again shares the one written before.
    std::array<ValueMap, 8> recent_maps;
    std::size_t next_recent_map = 0;
    // Maps met lately inside written values, by the shape of their keys:
    // a table's rows repeat one cell formatting in every cell, each inside
    // a cell that differs from the others (its story's name).
    std::array<ValueMap, 64> nested_maps;

    StateVector state_vector() const;
    Id take_clock(std::uint64_t length);
    MapNode* new_map();
    TextNode* new_text();
    MapNode* find_root(std::string_view name) const;
    const std::string* intern_key(std::string_view key);
    const std::string* intern_key(std::string&& key);
    // The key a new entry of the map holds: a root's own, any other map's
    // interned.
    const std::string* entry_key(const MapNode& map, std::string_view key);
    const std::string* entry_key(const MapNode& map, std::string&& key);
    // Makes a map value share an equal one written lately, and the maps
    // inside a value share equal ones met lately.
    void share_recent(Value& value);
    void share_nested(Value& value);
    void mark_changed(TypeNode* node);
    // What a new embed item keeps as its kind before its map has entries.
    std::uint8_t new_embed_kind() const;
    // Brings the kind the item of an embedded map keeps up to date after a
    // change of one of the map's entries.
    void note_embed_kind(MapNode* map, const MapEntry& entry);
    // Lists the entry's value before the open transaction, on its first
    // change in it; called before the entry changes.
    void record_old_value(MapNode* map, MapEntry& entry);
    void commit(const Transaction& view);
    // The open transaction; a write through a committed Transaction opens
    // a new one with the same origin.
    TxnState& begin(Transaction& txn);
};

std::optional<Out> entry_out(const MapEntry& entry);

}  // namespace platform::crdt
