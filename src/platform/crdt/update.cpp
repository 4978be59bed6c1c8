/*
 * Serializes a document's whole state as one update and applies such updates to a document. An
 * update is a magic tag and a format version, then a state vector, a removal set and the named
 * root maps, each written recursively as map entries, text items and tagged values. When applying,
 * Decoder reads all of it into a scratch state that shares the target's key, attribute and
 * embed-kind tables, and the target's content changes only after the whole update has decoded.
 * apply_update then either moves the scratch content wholesale into a document that holds nothing
 * yet, or, for a document that already holds content, only takes over the removals.
 */
#include "platform/crdt/update.hpp"

#include <bit>
#include <cstring>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/crdt/leb128.hpp"
#include "platform/crdt/store.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace platform::crdt {
namespace {

constexpr std::uint8_t MAGIC[4] = {'T', 'D', 'X', 'U'};
// Updates come from outside: nesting of types and values is bounded so a
// hostile update cannot exhaust the stack.
constexpr int MAX_DEPTH = 64;

// Each tag is written as its numeric value, so the order of these names is part of the format.
enum ValueTag : std::uint8_t {
    TAG_NULL,
    TAG_UNDEFINED,
    TAG_FALSE,
    TAG_TRUE,
    TAG_NUMBER,
    TAG_INTEGER,
    TAG_STRING,
    TAG_BYTES,
    TAG_ARRAY,
    TAG_MAP
};

// Writes a tag and then the payload: doubles as 8 little-endian bytes, integers zigzag-mapped to
// unsigned, strings through write_string, and arrays and maps as a count followed by their
// elements. Both text kinds share TAG_STRING, so they decode as plain strings.
void write_value(Bytes& out, const Value& value) {
    value.visit([&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            out.push_back(TAG_NULL);
        } else if constexpr (std::is_same_v<T, Undefined>) {
            out.push_back(TAG_UNDEFINED);
        } else if constexpr (std::is_same_v<T, bool>) {
            out.push_back(v ? TAG_TRUE : TAG_FALSE);
        } else if constexpr (std::is_same_v<T, double>) {
            out.push_back(TAG_NUMBER);
            const auto bits = std::bit_cast<std::uint64_t>(v);
            for (int i = 0; i < 8; ++i)
                out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            out.push_back(TAG_INTEGER);
            // Zigzag mapping keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3,
            // since v >> 63 is all ones for negatives and zero otherwise.
            write_uint(out, (static_cast<std::uint64_t>(v) << 1) ^
                                static_cast<std::uint64_t>(v >> 63));
        } else if constexpr (std::is_same_v<T, ValueText>) {
            out.push_back(TAG_STRING);
            write_string(out, v.view());
        } else if constexpr (std::is_same_v<T, SharedText>) {
            out.push_back(TAG_STRING);
            write_string(out, v.str());
        } else if constexpr (std::is_same_v<T, Bytes>) {
            out.push_back(TAG_BYTES);
            write_uint(out, v.size());
            out.insert(out.end(), v.begin(), v.end());
        } else if constexpr (std::is_same_v<T, Array>) {
            out.push_back(TAG_ARRAY);
            write_uint(out, v.size());
            for (const auto& e : v) write_value(out, e);
        } else {
            out.push_back(TAG_MAP);
            write_uint(out, v.size());
            for (const auto& [k, e] : v) {
                write_string(out, k);
                write_value(out, e);
            }
        }
    });
}

// Null attributes write a count of 0, the same as an empty set.
void write_attrs(Bytes& out, const AttrsPtr& attrs) {
    write_uint(out, attrs ? attrs->size() : 0);
    if (!attrs) return;
    for (const auto& [k, v] : *attrs) {
        write_string(out, k);
        write_value(out, v);
    }
}

void write_map(Bytes& out, const MapNode* map);

// Writes the total item count, then each item as id, length and a flag byte (1 deleted, 2 embed).
// Deleted items stop there; live ones add their text or embedded map and then their attributes.
void write_text(Bytes& out, const TextNode* text) {
    std::size_t count = 0;
    for (const auto& block : text->blocks) count += block->items.size();
    write_uint(out, count);
    for (const auto& block : text->blocks) {
        for (const Item* item : block->items) {
            write_uint(out, item->id.client);
            write_uint(out, item->id.clock);
            write_uint(out, item->len);
            out.push_back(
                static_cast<std::uint8_t>((item->deleted ? 1 : 0) | (item->embed ? 2 : 0)));
            if (item->deleted) continue;
            if (item->embed)
                write_map(out, item->map);
            else
                write_string(out, item->text);
            write_attrs(out, item->attrs);
        }
    }
}

// Each entry is key, id and a deleted byte; live entries then add a tag, 0 for a plain value, 1
// for a text and 2 for a nested map, followed by its content.
void write_map(Bytes& out, const MapNode* map) {
    write_uint(out, map->entries.size());
    for (const auto& entry : map->entries) {
        write_string(out, *entry.key());
        write_uint(out, entry.id.client);
        write_uint(out, entry.id.clock);
        out.push_back(entry.deleted() ? 1 : 0);
        if (entry.deleted()) continue;
        if (!entry.type()) {
            out.push_back(0);
            write_value(out, entry.value());
        } else if (entry.type()->kind == NodeKind::Text) {
            out.push_back(1);
            write_text(out, static_cast<const TextNode*>(entry.type()));
        } else {
            out.push_back(2);
            write_map(out, static_cast<const MapNode*>(entry.type()));
        }
    }
}

void write_state_vector(Bytes& out, const StateVector& sv) {
    write_uint(out, sv.size());
    for (const auto& [client, clock] : sv) {
        write_uint(out, client);
        write_uint(out, clock);
    }
}

CrdtError bad_update(std::string message) {
    return CrdtError{CrdtErrorKind::InvalidUpdate, std::move(message)};
}

// Reads update bytes into a DocState. Reading methods report short or malformed input as
// InvalidUpdate errors; nodes are created in the state as they are read, so a failed decode can
// leave partial content in it.
class Decoder {
  public:
    Decoder(std::span<const std::uint8_t> bytes, DocState& into) : r_(bytes), s_(into) {}

    std::expected<StateVector, CrdtError> state_vector() {
        StateVector sv;
        const auto n = TDX_TRY(count());
        for (std::uint64_t i = 0; i < n; ++i) {
            const auto client = TDX_TRY(uint());
            const auto clock = TDX_TRY(uint());
            // A client listed twice is rejected rather than merged.
            if (!sv.emplace(client, clock).second)
                return std::unexpected(
                    bad_update(fmt::format("client {} is listed twice", client)));
        }
        return sv;
    }

    std::expected<DeleteSet, CrdtError> delete_set() {
        DeleteSet ds;
        const auto clients = TDX_TRY(count());
        for (std::uint64_t i = 0; i < clients; ++i) {
            const auto client = TDX_TRY(uint());
            const auto ranges = TDX_TRY(count());
            for (std::uint64_t k = 0; k < ranges; ++k) {
                const auto clock = TDX_TRY(uint());
                const auto length = TDX_TRY(uint());
                // Zero lengths and ranges whose end would wrap past 64 bits are rejected.
                if (length == 0 || clock + length < clock)
                    return std::unexpected(bad_update("bad removal range"));
                ds.add({client, clock}, length);
            }
        }
        ds.normalize();
        return ds;
    }

    // A repeated key is an error. The slot is created and its id set even for a deleted entry,
    // which carries nothing more. Nested texts and maps are adopted, getting parent, key and
    // owner, before their own content is read.
    std::expected<void, CrdtError> map(MapNode* map, int depth) {
        if (depth > MAX_DEPTH) return std::unexpected(bad_update("types nest too deeply"));
        const auto n = TDX_TRY(count());
        for (std::uint64_t i = 0; i < n; ++i) {
            const std::string key = TDX_TRY(text_string());
            if (map->find(key))
                return std::unexpected(bad_update(fmt::format("key {} repeats", key)));
            const Id id = TDX_TRY(id_pair());
            const auto flags = TDX_TRY(byte());
            MapEntry& entry = map->slot(key);
            entry.id = id;
            if (flags & 1) continue;
            // Only bit 0 is defined; any other bit on a live entry is an error.
            if (flags != 0) return std::unexpected(bad_update("bad entry flags"));
            entry.set_deleted(false);
            const auto tag = TDX_TRY(byte());
            if (tag == 0) {
                Value held = TDX_TRY(value(depth + 1));
                s_.share_recent(held);
                entry.set_value(std::move(held));
            } else if (tag == 1) {
                TextNode* text = s_.new_text();
                TDX_TRY_VOID(adopt(text, map, key, id));
                entry.set_type(text);
                TDX_TRY_VOID(this->text(text, depth + 1));
            } else if (tag == 2) {
                MapNode* child = s_.new_map();
                TDX_TRY_VOID(adopt(child, map, key, id));
                entry.set_type(child);
                TDX_TRY_VOID(this->map(child, depth + 1));
            } else {
                return std::unexpected(bad_update("bad entry content tag"));
            }
            s_.note_embed_kind(map, entry);
        }
        return {};
    }

    bool done() const { return r_.done(); }
    std::expected<std::uint8_t, CrdtError> byte() {
        auto b = r_.byte();
        if (!b) return std::unexpected(bad_update("update ends early"));
        return *b;
    }
    std::expected<std::uint64_t, CrdtError> uint() {
        auto v = r_.uint();
        if (!v) return std::unexpected(bad_update("update ends early or holds a bad number"));
        return *v;
    }
    // Strings must be valid UTF-8; the result is copied out of the input.
    std::expected<std::string, CrdtError> text_string() {
        auto s = r_.string();
        if (!s) return std::unexpected(bad_update("update ends inside a string"));
        if (!unicode::is_valid_utf8(*s)) return std::unexpected(bad_update("string is not UTF-8"));
        return std::string(*s);
    }

  private:
    // Every counted element takes at least one byte, which bounds counts.
    std::expected<std::uint64_t, CrdtError> count() {
        // With 10 bytes left, a count of 11 is rejected before any loop or reservation uses it.
        const auto n = TDX_TRY(uint());
        if (n > r_.remaining()) return std::unexpected(bad_update("count exceeds the update"));
        return n;
    }
    std::expected<Id, CrdtError> id_pair() {
        const auto client = TDX_TRY(uint());
        const auto clock = TDX_TRY(uint());
        return Id{client, clock};
    }

    // Links a new node to its parent and owner id. Texts are also registered by owner, and two
    // texts with the same owner in one update are rejected. Only map parents give the node a key,
    // so an embed map under a text gets none.
    std::expected<void, CrdtError> adopt(TypeNode* node, TypeNode* parent, std::string_view key,
                                         Id id) {
        if (node->kind == NodeKind::Text) {
            if (!text_owners_.insert(id).second)
                return std::unexpected(bad_update("two texts share an identity"));
            s_.texts_by_owner.add(id, static_cast<TextNode*>(node));
        }
        node->parent = parent;
        if (parent->kind == NodeKind::Map) node->parent_key = s_.intern_key(key);
        node->set_owner(id);
        return {};
    }

    // Each item needs a nonzero length that fits 32 bits, flags within bits 0 and 1, exactly one
    // unit if it is an embed, and otherwise a text whose UTF-16 length equals the item length.
    // Embed maps are created, adopted under the text with the item's id, and read before the
    // item's attributes. Items go into the text only after all are read.
    std::expected<void, CrdtError> text(TextNode* text, int depth) {
        if (depth > MAX_DEPTH) return std::unexpected(bad_update("types nest too deeply"));
        const auto n = TDX_TRY(count());
        std::vector<Item*> items;
        std::uint64_t total = 0;
        for (std::uint64_t i = 0; i < n; ++i) {
            Item proto;
            proto.id = TDX_TRY(id_pair());
            const auto length = TDX_TRY(uint());
            const auto flags = TDX_TRY(byte());
            if (length == 0 || length > UINT32_MAX || flags > 3)
                return std::unexpected(bad_update("bad item"));
            proto.len = static_cast<std::uint32_t>(length);
            proto.deleted = (flags & 1) != 0;
            if ((flags & 2) != 0) proto.set_embed(nullptr);
            Item* item = nullptr;
            if (!proto.deleted) {
                if (proto.embed) {
                    if (length != 1)
                        return std::unexpected(bad_update("an embed is one unit long"));
                    proto.kind = s_.new_embed_kind();
                    item = text->new_item(proto);
                    MapNode* map = s_.new_map();
                    TDX_TRY_VOID(adopt(map, text, "", proto.id));
                    map->parent_item = item;
                    item->map = map;
                    TDX_TRY_VOID(this->map(map, depth + 1));
                } else {
                    proto.text = TDX_TRY(text_string());
                    if (unicode::utf16_length(proto.text.view()) != length)
                        return std::unexpected(bad_update("item length does not match its text"));
                    item = text->new_item(proto);
                }
                item->attrs = text->intern(TDX_TRY(attrs(depth + 1)));
                total += length;
                // remove_range below takes 32-bit offsets, so the live length of one text is
                // capped at UINT32_MAX.
                if (total > UINT32_MAX) return std::unexpected(bad_update("text is too long"));
            } else {
                item = text->new_item(proto);
            }
            items.push_back(item);
        }
        // Each item is appended after the current last item, so the text keeps the order in which
        // items were read.
        for (Item* item : items) {
            const Position end = text->blocks.empty() ? Position{0, 0}
                                                      : Position{text->blocks.size() - 1,
                                                                 text->blocks.back()->items.size()};
            text->insert_items(end, std::span(&item, 1));
        }
        return {};
    }

    // Reads key and value pairs and returns them through normalized_attrs.
    std::expected<Attrs, CrdtError> attrs(int depth) {
        Attrs out;
        const auto n = TDX_TRY(count());
        for (std::uint64_t i = 0; i < n; ++i) {
            std::string key = TDX_TRY(text_string());
            out.emplace_back(std::move(key), TDX_TRY(value(depth + 1)));
        }
        return normalized_attrs(std::move(out));
    }

    std::expected<Value, CrdtError> value(int depth) {
        if (depth > MAX_DEPTH) return std::unexpected(bad_update("values nest too deeply"));
        const auto tag = TDX_TRY(byte());
        switch (tag) {
            case TAG_NULL:
                return Value(nullptr);
            case TAG_UNDEFINED:
                return Value(Undefined{});
            case TAG_FALSE:
                return Value(false);
            case TAG_TRUE:
                return Value(true);
            case TAG_NUMBER: {
                auto raw = r_.take(8);
                if (!raw) return std::unexpected(bad_update("update ends inside a number"));
                std::uint64_t bits = 0;
                // Bytes are rebuilt low first, matching write_value.
                for (int i = 0; i < 8; ++i) bits |= std::uint64_t{(*raw)[i]} << (8 * i);
                return Value(std::bit_cast<double>(bits));
            }
            case TAG_INTEGER: {
                const auto z = TDX_TRY(uint());
                // Reverses zigzag: ~(z & 1) + 1 is all ones for odd z, so z = 3 gives 1 ^ all ones
                // = -2.
                return Value(static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1)));
            }
            case TAG_STRING:
                return Value(TDX_TRY(text_string()));
            case TAG_BYTES: {
                const auto n = TDX_TRY(uint());
                // take fails when fewer than n bytes remain.
                auto raw = r_.take(n);
                if (!raw) return std::unexpected(bad_update("update ends inside bytes"));
                return Value(Bytes(raw->begin(), raw->end()));
            }
            case TAG_ARRAY: {
                const auto n = TDX_TRY(count());
                Array out;
                // count has bounded n by the remaining input, so the reservation is bounded too.
                out.reserve(n);
                for (std::uint64_t i = 0; i < n; ++i) out.push_back(TDX_TRY(value(depth + 1)));
                return Value(std::move(out));
            }
            case TAG_MAP: {
                const auto n = TDX_TRY(count());
                ValueMap out;
                for (std::uint64_t i = 0; i < n; ++i) {
                    std::string key = TDX_TRY(text_string());
                    // A key that repeats keeps its last value.
                    out.insert_or_assign(std::move(key), TDX_TRY(value(depth + 1)));
                }
                return Value(std::move(out));
            }
            default:
                return std::unexpected(bad_update(fmt::format("unknown value tag {}", tag)));
        }
    }

    // Cursor over the update bytes.
    ByteReader r_;
    // State that receives the decoded nodes.
    DocState& s_;
    // Owner ids of texts seen in this update, for the duplicate check in adopt.
    std::unordered_set<Id, IdHash> text_owners_;
};

// A document holds content once it has issued a clock, knows another client's clock, or has any
// root entry.
bool holds_content(const DocState& s) {
    if (s.next_clock != 0 || !s.foreign.empty()) return true;
    for (const auto& [name, root] : s.roots)
        if (!root->entries.empty()) return true;
    return false;
}

// Takes over removals of content this document already holds.
void apply_removals(Doc& doc, Transaction& txn, const DeleteSet& ds) {
    DocState& s = doc.state();
    // Every node is visited: live map entries whose id is in the set are removed by key, and each
    // text is checked against every removal range.
    for (const auto& node : s.nodes) {
        if (!node) continue;
        if (node->kind == NodeKind::Map) {
            auto* map = static_cast<MapNode*>(node.get());
            for (std::size_t i = 0; i < map->entries.size(); ++i) {
                const MapEntry& entry = map->entries[i];
                if (!entry.deleted() && ds.contains(entry.id))
                    (void)MapRef(map).remove(txn, *entry.key());
            }
            continue;
        }
        auto* text = static_cast<TextNode*>(node.get());
        for (const auto& [client, ranges] : ds.ranges()) {
            for (const auto& [start, length] : ranges) {
                // Walks a range item by item. When no item covers c, c jumps to the next item
                // start of the same client, and the range ends if there is none. For a live item
                // at clock 10 of length 4 and a range from 12 of length 5, units 12 and 13 are
                // removed at offset_of plus 2, then c moves to 14.
                for (std::uint64_t c = start; c < start + length;) {
                    Item* item = text->find_by_id({client, c});
                    if (!item) {
                        const auto& index = text->items_by_id();
                        auto next = index.lower_bound({client, c});
                        if (next == index.end() || next->first.client != client) break;
                        c = next->first.clock;
                        continue;
                    }
                    const std::uint64_t end = std::min(start + length, item->id.clock + item->len);
                    // Parts already deleted are skipped but still advance c.
                    if (!item->deleted) {
                        const auto offset = text->offset_of(item) + (c - item->id.clock);
                        (void)TextRef(text).remove_range(txn, static_cast<std::uint32_t>(offset),
                                                         static_cast<std::uint32_t>(end - c));
                    }
                    c = end;
                }
            }
        }
    }
}

}  // namespace

Bytes encode_state_vector(const StateVector& sv) {
    Bytes out;
    write_state_vector(out, sv);
    return out;
}

// The scratch state only satisfies Decoder. Errors are reported as InvalidStateVector, and bytes
// left after the vector are an error.
std::expected<StateVector, CrdtError> decode_state_vector(std::span<const std::uint8_t> bytes) {
    DocState scratch;
    Decoder d(bytes, scratch);
    auto sv = d.state_vector();
    if (!sv)
        return std::unexpected(CrdtError{CrdtErrorKind::InvalidStateVector, sv.error().message});
    if (!d.done())
        return std::unexpected(CrdtError{CrdtErrorKind::InvalidStateVector, "trailing bytes"});
    return sv;
}

// Writes the header, the state vector, a normalized copy of the removal set and each root by name;
// deleted items and entries are written too, without content.
Bytes encode_state_as_update(const Doc& doc) {
    const DocState& s = doc.state();
    Bytes out(std::begin(MAGIC), std::end(MAGIC));
    out.push_back(UPDATE_FORMAT_VERSION);
    write_state_vector(out, s.state_vector());
    DeleteSet ds = s.deleted;
    ds.normalize();
    write_uint(out, ds.ranges().size());
    for (const auto& [client, ranges] : ds.ranges()) {
        write_uint(out, client);
        write_uint(out, ranges.size());
        for (const auto& [clock, length] : ranges) {
            write_uint(out, clock);
            write_uint(out, length);
        }
    }
    write_uint(out, s.roots.size());
    for (const auto& [name, root] : s.roots) {
        write_string(out, name);
        write_map(out, root);
    }
    return out;
}

// The header needs at least five bytes: the four magic bytes, then a version byte equal to
// UPDATE_FORMAT_VERSION.
std::expected<void, CrdtError> apply_update(Doc& doc, std::span<const std::uint8_t> update,
                                            Origin origin) {
    if (update.size() < 5 || std::memcmp(update.data(), MAGIC, 4) != 0)
        return std::unexpected(bad_update("not an update of this format"));
    if (update[4] != UPDATE_FORMAT_VERSION)
        return std::unexpected(bad_update(fmt::format("unknown update version {}", update[4])));

    // The scratch state shares the target's key, root key, attribute and embed-kind tables, so
    // keys and attributes interned while decoding come from the same tables the target uses.
    auto scratch = std::make_shared<DocState>();
    scratch->keys = doc.state().keys;
    scratch->root_keys = doc.state().root_keys;
    scratch->attrs_table = doc.state().attrs_table;
    scratch->embed_kinds = doc.state().embed_kinds;
    Decoder d(update.subspan(5), *scratch);
    const StateVector sv = TDX_TRY(d.state_vector());
    const DeleteSet ds = TDX_TRY(d.delete_set());
    const auto root_count = TDX_TRY(d.uint());
    std::vector<std::pair<std::string, MapNode*>> roots;
    for (std::uint64_t i = 0; i < root_count; ++i) {
        std::string name = TDX_TRY(d.text_string());
        // Root names must be unique within an update.
        if (scratch->find_root(name))
            return std::unexpected(bad_update(fmt::format("root {} repeats", name)));
        MapNode* root = scratch->new_map();
        scratch->roots.emplace_back(name, root);
        TDX_TRY_VOID(d.map(root, 0));
    }
    // The update is fully decoded before any of the document's nodes, clocks or removals change.
    if (!d.done()) return std::unexpected(bad_update("trailing bytes after the update"));

    DocState& target = doc.state();
    // A document with content only takes over removals, and only when the update names no clock
    // beyond what the document knows; the update's content itself is not merged. If the document
    // knows client 4 up to clock 20, an update listing clock 21 for it is rejected.
    if (holds_content(target)) {
        const StateVector have = target.state_vector();
        for (const auto& [client, clock] : sv) {
            auto it = have.find(client);
            if (clock > (it == have.end() ? 0 : it->second))
                return std::unexpected(
                    bad_update("update holds content this document cannot place"));
        }
        Transaction txn = doc.transact(std::move(origin));
        apply_removals(doc, txn, ds);
        return {};
    }

    // An empty document takes everything: root entries move into its roots, the other nodes move
    // over, then clocks and removals follow.
    Transaction txn = doc.transact(std::move(origin));
    TxnState& state = target.begin(txn);
    std::unordered_set<const TypeNode*> scratch_roots;
    for (const auto& [name, root] : scratch->roots) {
        scratch_roots.insert(root);
        MapNode* into = doc.root_map(name).node();
        for (auto& entry : root->entries) {
            MapEntry& slot = into->slot(*entry.key());
            // The slot's previous value is recorded for this transaction before it is overwritten;
            // moving the entry in replaces the recorded flag, so it is saved and put back.
            target.record_old_value(into, slot);
            const bool recorded = slot.old_recorded();
            slot = std::move(entry);
            slot.set_old_recorded(recorded);
            // Types under a root pointed at the scratch root map, which stays behind, so they are
            // repointed at the document's root.
            if (slot.type()) slot.type()->parent = into;
        }
        target.mark_changed(into);
    }
    for (auto& node : scratch->nodes) {
        // Scratch root maps are skipped; every other node joins the document, stamped with its
        // state and the current transaction sequence.
        if (scratch_roots.count(node.get())) continue;
        node->doc = &target;
        node->created_txn = target.txn_seq;
        target.nodes.push_back(std::move(node));
    }
    target.texts_by_owner.merge(scratch->texts_by_owner);
    // The document's own client raises next_clock if the update is ahead of it; other clients'
    // clocks are stored as given.
    for (const auto& [client, clock] : sv) {
        if (client == target.client_id)
            target.next_clock = std::max(target.next_clock, clock);
        else
            target.foreign[client] = clock;
    }
    // Removals go into both the document's set and this transaction's set.
    for (const auto& [client, ranges] : ds.ranges()) {
        for (const auto& [clock, length] : ranges) {
            target.deleted.add({client, clock}, length);
            state.deletes.add({client, clock}, length);
        }
    }
    return {};
}

}  // namespace platform::crdt
