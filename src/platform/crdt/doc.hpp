#pragma once
// A compact shared document: root maps by name, maps, texts with formatting
// attributes and embedded maps, transactions with an origin, observers,
// state vectors, sticky positions and a versioned update encoding
// (update.hpp). Offsets into texts count UTF-16 code units; an embedded map
// counts 1.
//
// Text content is stored as run-length items, never one per character, in
// blocks indexed by their live lengths, so offset lookups stay logarithmic
// and building a long text by appends stays linear.
//
// Handles (TextRef, MapRef) point into their document and stay valid while
// it lives; removed types are kept as tombstones and read as empty history.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/expected.hpp"
#include "platform/crdt/error.hpp"
#include "platform/crdt/id.hpp"
#include "platform/crdt/value.hpp"

namespace platform::crdt {

class Doc;
class Transaction;
struct TextNode;
struct MapNode;
struct TypeNode;
struct DocState;

using Origin = std::vector<std::uint8_t>;

class TextRef;
class MapRef;
using Out = std::variant<Value, TextRef, MapRef>;

struct MapEvent;
struct DeepChange;
using MapObserver = std::function<void(const Transaction&, const MapEvent&)>;
using DeepObserver = std::function<void(const Transaction&, std::span<const DeepChange>)>;

class Subscription;

class MapRef {
  public:
    explicit MapRef(MapNode* node) : node_(node) {}

    // Absent for a missing key and for a removed entry.
    std::optional<Out> get(std::string_view key) const;
    // The plain value under the key, or null when absent or a shared type.
    const Value* get_value(std::string_view key) const;
    bool contains(std::string_view key) const;
    std::size_t size() const;
    // Room for this many keys, so a record written field by field is
    // allocated once.
    void reserve(std::size_t entries) const;

    void set(Transaction& txn, std::string_view key, Value value) const;
    // set() of a key the map does not hold, live or removed, as the writer
    // knows of a record it fills: the key is moved in and not looked up.
    void set_absent(Transaction& txn, std::string key, Value value) const;
    TextRef set_text(Transaction& txn, std::string_view key) const;
    MapRef set_map(Transaction& txn, std::string_view key) const;
    // The removed entry's value, absent when there was no live entry.
    std::optional<Out> remove(Transaction& txn, std::string_view key) const;

    // Live entries in first-insertion order of their keys.
    std::vector<std::pair<std::string, Out>> entries() const;
    // The same entries read in place for the length of a call, copying
    // nothing: `value` is the plain value, null for a shared type, which
    // `map` or `text` holds. A reader of many records takes each in one
    // pass over its entries instead of a search per key.
    struct EntryView {
        std::string_view key;
        const Value* value = nullptr;
        const MapRef* map = nullptr;
        const TextRef* text = nullptr;
    };
    void visit_entries(const std::function<void(const EntryView&)>& visit) const;
    std::vector<std::string> keys() const;

    // Called once per committed transaction that changed keys of this map.
    Subscription observe(MapObserver observer) const;
    // Called once per committed transaction that changed this map or any
    // type below it. A later registration under the same key replaces the
    // earlier one.
    void observe_deep(std::string key, DeepObserver observer) const;
    void unobserve_deep(std::string_view key) const;

    // Identity of the map entry or embedded item that created the map; none
    // for a root.
    std::optional<Id> owner_id() const;

    // A reader of many records in turn asks for those a few ahead, so as
    // not to wait on each: first the map itself, then, once it has come,
    // its entries.
    void prefetch() const { __builtin_prefetch(node_); }
    void prefetch_entries() const;

    bool operator==(const MapRef& other) const { return node_ == other.node_; }
    MapNode* node() const { return node_; }

  private:
    MapNode* node_;
};

class TextRef {
  public:
    explicit TextRef(TextNode* node) : node_(node) {}

    // Length of the live content in UTF-16 code units.
    std::uint32_t len() const;
    // False past the end and between the two halves of a surrogate pair.
    bool is_char_boundary(std::uint32_t offset) const;

    // The inserted text carries exactly the given attributes; a null value
    // leaves that attribute unset.
    std::expected<void, CrdtError> insert(Transaction& txn, std::uint32_t offset,
                                          std::string_view text, const Attrs& attrs = {}) const;
    std::expected<MapRef, CrdtError> insert_embed(Transaction& txn, std::uint32_t offset,
                                                  const Attrs& attrs = {}) const;
    std::expected<void, CrdtError> remove_range(Transaction& txn, std::uint32_t offset,
                                                std::uint32_t length) const;
    // Each given key takes its value over the range, null clearing it; other
    // attributes stay.
    std::expected<void, CrdtError> format(Transaction& txn, std::uint32_t offset,
                                          std::uint32_t length, const Attrs& attrs) const;

    struct Retain {
        std::uint32_t length = 0;
        Attrs attrs;  // empty: move on without formatting
    };
    struct Insert {
        std::string text;
        Attrs attrs;
        // The text's length in UTF-16 units, when its writer has counted
        // it, so that a long text is not counted again; 0: counted here.
        std::uint32_t units = 0;
    };
    struct InsertEmbed {
        Attrs attrs;
    };
    struct Delete {
        std::uint32_t length = 0;
    };
    using DeltaOp = std::variant<Retain, Insert, InsertEmbed, Delete>;
    // Applies the operations from offset 0; returns the embedded maps it
    // created, in order.
    std::expected<std::vector<MapRef>, CrdtError> apply_delta(Transaction& txn,
                                                              std::span<const DeltaOp> ops) const;

    struct Chunk {
        std::variant<std::string, MapRef> content;
        Attrs attrs;
    };
    // The live content in order; neighbouring text with equal attributes is
    // one chunk.
    std::vector<Chunk> chunks() const;
    // The same chunks with their attributes shared with the story rather
    // than copied, and their lengths in UTF-16 units as the story counts
    // them, for readers of whole long stories.
    struct SharedChunk {
        std::variant<std::string, MapRef> content;
        std::shared_ptr<const Attrs> attrs;  // null: none
        std::uint64_t length = 0;
    };
    std::vector<SharedChunk> shared_chunks() const;
    // One chunk of those, read in place for the length of a call: `record`
    // is set for an embed, `text` for characters (null `attrs`: none).
    struct ChunkView {
        const MapRef* record = nullptr;
        std::string_view text;
        const std::shared_ptr<const Attrs>* attrs = nullptr;
        std::uint64_t length = 0;
        // The text was joined from several items for this visit only; else
        // it is the story's own, good while the story is unchanged.
        bool joined = false;
        // An embed's kind as its item keeps it (Doc::keep_embed_kind),
        // empty when its map holds no text under the key; null when the
        // item does not keep it, and the map tells.
        const std::string* kind = nullptr;
    };
    // Hands `visit` the same chunks in order without copying the story out,
    // until it returns false; returns whether it saw them all.
    bool visit_chunks(const std::function<bool(const ChunkView&)>& visit) const;
    // How many chunks `chunks` returns, counted without reading them out.
    std::size_t chunk_count() const;
    // At least that many, found without touching a single item: a reader
    // that reserves room for a long text's chunks spares the pass over
    // every item that counting them exactly is.
    std::size_t chunk_count_bound() const;
    // The same count, in the same pass, when every embed passes the test
    // (handed its record and kind as visit_chunks hands them, without
    // text); none at the first that does not.
    std::optional<std::size_t> chunk_count_if_embeds(
        const std::function<bool(const ChunkView&)>& accepts) const;
    // Only the characters, without embeds.
    std::string to_string() const;
    // Only the live embedded maps, in order.
    std::vector<MapRef> embeds() const;

    struct ItemInfo {
        Id id;
        std::uint32_t length = 0;  // UTF-16 units
        bool deleted = false;
        bool countable = true;
    };
    // Every stored item in document order, removed ones included.
    std::vector<ItemInfo> items() const;

    // Identity of the map entry that holds the text; sticky positions name
    // their text by it.
    std::optional<Id> owner_id() const;

    bool operator==(const TextRef& other) const { return node_ == other.node_; }
    TextNode* node() const { return node_; }

  private:
    std::expected<void, CrdtError> insert_text(Transaction& txn, std::uint32_t offset,
                                               std::string_view text, const Attrs& attrs,
                                               std::uint32_t counted_units = 0) const;
    TextNode* node_;
};

enum class KeyChangeKind { Inserted, Updated, Removed };

struct KeyChange {
    std::string key;
    KeyChangeKind kind;
    std::optional<Out> old_value;  // absent for Inserted
    std::optional<Out> new_value;  // absent for Removed
};

struct MapEvent {
    MapRef target;
    std::vector<KeyChange> keys;
};

using PathSegment = std::variant<std::string, std::uint32_t>;

struct DeepChange {
    // From the observed map down to the changed type: map keys and text
    // offsets of embeds.
    std::vector<PathSegment> path;
    std::variant<MapRef, TextRef> target;
    std::vector<std::string> keys;  // changed keys when the target is a map
};

struct UpdateEvent {
    const Origin& origin;
    const DeleteSet& delete_set;
    const StateVector& before;
    const StateVector& after;
};
using UpdateObserver = std::function<void(const UpdateEvent&)>;

// Unregisters its observer when dropped; safe to outlive the document.
class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<DocState> state, std::function<void(DocState&)> cancel);
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

  private:
    std::weak_ptr<DocState> state_;
    std::function<void(DocState&)> cancel_;
};

// Commits when dropped (or at commit()). Opening a transaction while one is
// open joins the open one; only the outermost commits.
class Transaction {
  public:
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    ~Transaction();

    void commit();
    const Origin& origin() const;
    Doc& doc() const { return *doc_; }

  private:
    friend class Doc;
    friend struct DocState;
    Transaction(Doc* doc, bool owner) : doc_(doc), owner_(owner) {}
    Doc* doc_;
    bool owner_;
    Origin origin_copy_;  // kept for observers and for writes after a commit
};

struct DocOptions {
    std::uint64_t client_id = 1;
    std::string guid;
};

class Doc {
  public:
    explicit Doc(DocOptions options);
    ~Doc();
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;

    std::uint64_t client_id() const;
    const std::string& guid() const;

    // Declares the root map (idempotent) and returns it.
    MapRef root_map(std::string_view name);
    std::optional<MapRef> find_root(std::string_view name) const;
    std::vector<std::string> root_names() const;
    // Names the key whose text value tells what an embedded map is: each
    // embed's item keeps that text beside it, so that a reader of a long
    // text tells its embeds apart without touching their maps (ChunkView::
    // kind). Embeds made before the call keep none.
    void keep_embed_kind(std::string_view key);
    // Room for this many more texts, for a writer about to make a great many
    // at once (a story per table cell), so the index of texts by their
    // owners is sized once instead of rehashed as it grows.
    void reserve_texts(std::size_t count);

    Transaction transact(Origin origin = {});
    bool in_transaction() const;

    StateVector state_vector() const;
    Subscription observe_update(UpdateObserver observer);

    DocState& state() const { return *state_; }

  private:
    std::shared_ptr<DocState> state_;
};

// 128 random bits as version-4 UUID text (36 characters, lower case).
std::string random_uuid_v4();
std::string uuid_v4_text(std::uint64_t high, std::uint64_t low);

}  // namespace platform::crdt
