/*
 * Implements a text's edits and reads over its items. Inserts first try to lengthen the item the
 * same client wrote last, and otherwise add new items of at most MAX_ITEM_UNITS units each.
 * Removal and formatting first cut item boundaries at both ends of the range, then walk the items,
 * counting live units until the range is used up. Reads walk the blocks in order and group live
 * items into chunks through for_each_chunk_item. Attribute sets are interned through the text
 * node, so two items with equal formats usually hold the same table entry, and comparing entry
 * addresses settles most comparisons.
 */
#include <algorithm>

#include <fmt/format.h>

#include "platform/crdt/store.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace platform::crdt {
namespace {

// The kind text an embed's item keeps, or null when it keeps none; read
// from the item and the document's list of kinds, never from the map.
const std::string* embed_kind(const std::vector<const std::string*>& kinds, const Item& item) {
    // A static string gives a non-null address for an embed whose map holds no text under the kind
    // key, so callers can tell that case apart from null, which means no kind is kept.
    static const std::string NO_KIND;
    if (item.kind == EMBED_KIND_UNKNOWN) return nullptr;
    if (item.kind == EMBED_KIND_NONE) return &NO_KIND;
    // Kinds from 2 upward index the document's kind list: kind 2 reads kinds[0], and kind 5 reads
    // kinds[3].
    return kinds[item.kind - 2];
}

std::expected<void, CrdtError> check_range(const TextNode* node, std::uint64_t offset,
                                           std::uint64_t length) {
    // The sum is taken in 64 bits, so two 32-bit inputs cannot wrap. With live_len 10, offset 8
    // and length 2 pass, while length 3 fails.
    if (offset + length <= node->live_len) return {};
    return std::unexpected(CrdtError{
        CrdtErrorKind::OutOfRange, fmt::format("range {}..{} is beyond the text length {}", offset,
                                               offset + length, node->live_len)});
}

Attrs without_nulls(const Attrs& attrs) {
    Attrs out;
    // A null value drops its key, so a stored set never holds one.
    for (const auto& [key, value] : normalized_attrs(attrs))
        if (!value.is_null()) out.emplace_back(key, value);
    return out;
}

// Sorted, each key once, none null: stored as given.
bool is_clean(const Attrs& attrs) {
    for (std::size_t i = 0; i < attrs.size(); ++i) {
        if (attrs[i].second.is_null()) return false;
        // Requiring strictly increasing keys checks order and uniqueness together: [a, a] and [b,
        // a] both fail.
        if (i > 0 && !(attrs[i - 1].first < attrs[i].first)) return false;
    }
    return true;
}

AttrsRef stored_attrs(TextNode* node, const Attrs& attrs) {
    // A clean set skips building a filtered copy before interning.
    return is_clean(attrs) ? node->intern_clean(attrs) : node->intern(without_nulls(attrs));
}

bool same_attrs(const AttrsRef& a, const AttrsRef& b) {
    // The same table entry, or both null, means equal without comparing contents. Otherwise a null
    // against a set differs, and two sets are compared by value.
    if (a == b) return true;
    if (!a || !b) return false;
    return *a == *b;
}

// The live items in order, grouped as chunks: an embed is a chunk of its
// own, and neighbouring text with equal attributes is one. `start(item)`
// opens a chunk and returns whether to go on; `extend(item)` adds text to the
// one just opened. Returns false when `start` stopped the walk.
template <class Start, class Extend>
bool for_each_chunk_item(const TextNode* node, Start&& start, Extend&& extend) {
    // Items are fetched a few ahead: a walk over a long text waited on
    // each item in turn.
    constexpr std::size_t AHEAD = 6;
    // The previous live text item. An embed resets it, so text after an embed always opens a new
    // chunk.
    const Item* last_text = nullptr;
    for (const auto& block : node->blocks) {
        const auto& items = block->items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i + AHEAD < items.size()) __builtin_prefetch(items[i + AHEAD]);
            const Item* item = items[i];
            if (item->deleted) continue;
            // Deleted items are skipped before this test, so text on either side of a removed item
            // still joins into one chunk when the formats match.
            if (!item->embed && last_text && same_attrs(last_text->attrs, item->attrs))
                extend(*item);
            else if (!start(*item))
                return false;
            last_text = item->embed ? nullptr : item;
        }
    }
    return true;
}

// The item right before a position, or null at the start.
Item* item_before(const TextNode* node, Position p) {
    if (node->blocks.empty()) return nullptr;
    // At index 0 the item before lies in an earlier block, and empty blocks are passed over on the
    // way back.
    if (p.index > 0) return node->blocks[p.block]->items[p.index - 1];
    for (std::size_t b = p.block; b > 0; --b)
        if (!node->blocks[b - 1]->items.empty()) return node->blocks[b - 1]->items.back();
    return nullptr;
}

void delete_item(TextNode* node, Item* item) {
    DocState& doc = *node->doc;
    item->deleted = true;
    // This runs before len is touched, so the block's live count falls by exactly the item's
    // units. len itself stays, keeping the item's id range whole.
    node->adjust_live(item->block, -static_cast<std::int64_t>(item->len));
    // The removal is recorded both for the open transaction and in the document-wide set. An embed
    // keeps its map pointer, and only text is dropped.
    doc.txn->deletes.add(item->id, item->len);
    doc.deleted.add(item->id, item->len);
    if (!item->embed) item->text = ItemText();
    item->attrs = AttrsRef();
}

Attrs formatted(const AttrsPtr& old, const Attrs& changes) {
    // Out stays sorted, which lower_bound relies on. For example, old {bold: true} with changes
    // {bold: null, italic: true} gives {italic: true}.
    Attrs out = old ? *old : Attrs{};
    for (const auto& [key, value] : changes) {
        auto it = std::lower_bound(out.begin(), out.end(), key,
                                   [](const auto& e, const std::string& k) { return e.first < k; });
        const bool present = it != out.end() && it->first == key;
        if (value.is_null()) {
            if (present) out.erase(it);
        } else if (present) {
            it->second = value;
        } else {
            out.emplace(it, key, value);
        }
    }
    return out;
}

}  // namespace

std::uint32_t TextRef::len() const {
    // Inserts refuse to grow a text past UINT32_MAX units, so the cast keeps the value.
    return static_cast<std::uint32_t>(node_->live_len);
}

std::optional<Id> TextRef::owner_id() const {
    return node_->owner();
}

bool TextRef::is_char_boundary(std::uint32_t offset) const {
    if (offset > node_->live_len) return false;
    if (offset == 0 || offset == node_->live_len) return true;
    // A pair never spans two items, so the unit before the offset decides.
    const auto [item, inner] = node_->unit_item(offset - 1);
    // An embed is a single unit and holds no surrogate pair.
    if (!item || item->embed) return true;
    // Cutting after unit `inner` of the item tells whether the offset falls between the halves of
    // a pair. In "a😀", offset 2 gives inner 1, a cut inside the pair, so the result is false.
    return !unicode::utf8_cut(item->text.view(), inner + 1).inside_pair;
}

std::expected<void, CrdtError> TextRef::insert(Transaction& txn, std::uint32_t offset,
                                               std::string_view text, const Attrs& attrs) const {
    return insert_text(txn, offset, text, attrs);
}

std::expected<void, CrdtError> TextRef::insert_text(Transaction& txn, std::uint32_t offset,
                                                    std::string_view text, const Attrs& attrs,
                                                    std::uint32_t counted_units) const {
    TDX_TRY_VOID(check_range(node_, offset, 0));
    // Well-formed text, nearly all of it, is stored without a repaired copy.
    std::string repaired;
    std::string_view clean = text;
    if (!unicode::is_valid_utf8(text)) {
        repaired = unicode::sanitize_utf8(text);
        clean = repaired;
        // A repair can change the unit count, so any count the caller passed no longer holds.
        counted_units = 0;  // counted before the repair
    }
    // Returning here, before begin, means an empty insert opens no transaction.
    if (clean.empty()) return {};
    DocState& doc = *node_->doc;
    doc.begin(txn);
    const std::uint64_t units = counted_units ? counted_units : unicode::utf16_length(clean);
    if (node_->live_len + units > UINT32_MAX)
        return std::unexpected(
            CrdtError{CrdtErrorKind::OutOfRange, "text would exceed 2^32 units"});
    AttrsRef shared = stored_attrs(node_, attrs);
    const Position at = node_->boundary_at(offset);
    doc.mark_changed(node_);

    // Typing and seeding append to the item just written: extend it instead
    // of adding one item per insert.
    Item* left = item_before(node_, at);
    // The left item can be extended only when its clock run ends at next_clock, so no other item
    // has taken a clock since. For example, left clock 10 with len 5 and next_clock 15: three more
    // units take clocks 15..17, and left becomes len 8 with its ids still contiguous.
    if (left && !left->deleted && !left->embed && left->id.client == doc.client_id &&
        left->id.clock + left->len == doc.next_clock && left->len + units <= MAX_ITEM_UNITS &&
        same_attrs(left->attrs, shared)) {
        doc.take_clock(units);
        left->text.append(clean);
        left->len += static_cast<std::uint32_t>(units);
        node_->adjust_live(left->block, static_cast<std::int64_t>(units));
        return {};
    }

    // Most inserts make one item: it takes the text given to keep.
    if (units <= MAX_ITEM_UNITS) {
        Item proto;
        proto.len = static_cast<std::uint32_t>(units);
        // take_clock hands out a run of len clocks, one id per unit.
        proto.id = doc.take_clock(proto.len);
        proto.text = ItemText(clean);
        proto.attrs = std::move(shared);
        Item* item = node_->new_item(std::move(proto));
        node_->insert_items(at, std::span(&item, 1));
        return {};
    }
    std::vector<Item*> items;
    std::string_view rest = clean;
    while (!rest.empty()) {
        const unicode::Utf8Cut cut = unicode::utf8_cut(rest, MAX_ITEM_UNITS);
        // A cut at byte 0 takes all of the rest as the last piece.
        const std::size_t bytes = cut.byte == 0 ? rest.size() : cut.byte;
        const std::string_view piece = rest.substr(0, bytes);
        Item proto;
        proto.len = static_cast<std::uint32_t>(unicode::utf16_length(piece));
        // Pieces take their clocks in order, so consecutive pieces hold consecutive id runs.
        proto.id = doc.take_clock(proto.len);
        proto.text = ItemText(piece);
        proto.attrs = shared;
        items.push_back(node_->new_item(std::move(proto)));
        rest.remove_prefix(bytes);
    }
    node_->insert_items(at, items);
    return {};
}

std::expected<MapRef, CrdtError> TextRef::insert_embed(Transaction& txn, std::uint32_t offset,
                                                       const Attrs& attrs) const {
    TDX_TRY_VOID(check_range(node_, offset, 0));
    // An embed adds one unit, so a text already at the limit refuses it.
    if (node_->live_len >= UINT32_MAX)
        return std::unexpected(
            CrdtError{CrdtErrorKind::OutOfRange, "text would exceed 2^32 units"});
    DocState& doc = *node_->doc;
    doc.begin(txn);
    const Position at = node_->boundary_at(offset);
    Item proto;
    proto.len = 1;
    // The map does not exist yet. The item becomes an embed first, and the map pointer is filled
    // once the item's id is known for the map's owner.
    proto.set_embed(nullptr);
    proto.kind = doc.new_embed_kind();
    proto.id = doc.take_clock(1);
    proto.attrs = stored_attrs(node_, attrs);
    Item* item = node_->new_item(std::move(proto));
    MapNode* map = doc.new_map();
    map->parent = node_;
    // A map whose parent is a text reaches its item through parent_item (embedding_item). The
    // owner is the item's id.
    map->parent_item = item;
    map->set_owner(item->id);
    item->map = map;
    node_->insert_items(at, std::span(&item, 1));
    doc.mark_changed(node_);
    return MapRef(map);
}

std::expected<void, CrdtError> TextRef::remove_range(Transaction& txn, std::uint32_t offset,
                                                     std::uint32_t length) const {
    TDX_TRY_VOID(check_range(node_, offset, length));
    if (length == 0) return {};
    node_->doc->begin(txn);
    // The end boundary is cut first. The start position is taken afterwards, so a later cut cannot
    // leave it stale.
    node_->boundary_at(std::uint64_t{offset} + length);
    Position p = node_->normalize(node_->boundary_at(offset));
    std::uint64_t remaining = length;
    // Thanks to the two boundaries, every live item met here lies wholly inside the range, so
    // remaining reaches exactly 0 at its end. Deleted items are stepped over without counting.
    while (remaining > 0 && p.block < node_->blocks.size()) {
        Item* item = node_->item_at(p);
        if (!item->deleted) {
            remaining -= item->len;
            delete_item(node_, item);
        }
        node_->advance(p);
    }
    node_->doc->mark_changed(node_);
    return {};
}

std::expected<void, CrdtError> TextRef::format(Transaction& txn, std::uint32_t offset,
                                               std::uint32_t length, const Attrs& attrs) const {
    TDX_TRY_VOID(check_range(node_, offset, length));
    if (length == 0 || attrs.empty()) return {};
    DocState& doc = *node_->doc;
    doc.begin(txn);
    const Attrs changes = normalized_attrs(attrs);
    node_->boundary_at(std::uint64_t{offset} + length);
    Position p = node_->normalize(node_->boundary_at(offset));
    std::uint64_t remaining = length;
    bool changed = false;
    // Neighbouring items usually share one attrs entry, so the new set is worked out once per
    // distinct old entry. A hundred items all holding the same bold entry cost one merge and one
    // intern.
    AttrsRef memo_old, memo_new;
    bool memo_set = false;
    while (remaining > 0 && p.block < node_->blocks.size()) {
        Item* item = node_->item_at(p);
        if (!item->deleted) {
            remaining -= item->len;
            if (!memo_set || item->attrs != memo_old) {
                memo_old = item->attrs;
                Attrs next = formatted(item->attrs, changes);
                // When the merge changes nothing, the old entry is kept and nothing is interned.
                const bool same = memo_old ? *memo_old == next : next.empty();
                memo_new = same ? memo_old : node_->intern(std::move(next));
                memo_set = true;
            }
            if (memo_new != item->attrs) {
                item->attrs = memo_new;
                changed = true;
            }
        }
        node_->advance(p);
    }
    if (changed) {
        // Formatting takes a clock of its own, so the state vector shows it.
        doc.take_clock(1);
        doc.mark_changed(node_);
    }
    return {};
}

std::expected<std::vector<MapRef>, CrdtError> TextRef::apply_delta(
    Transaction& txn, std::span<const DeltaOp> ops) const {
    std::vector<MapRef> embeds;
    // Cursor is the live-unit offset in the text that the next op applies at.
    std::uint64_t cursor = 0;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const DeltaOp& op = ops[i];
        if (const auto* retain = std::get_if<Retain>(&op)) {
            TDX_TRY_VOID(check_range(node_, cursor, retain->length));
            if (!retain->attrs.empty())
                TDX_TRY_VOID(
                    format(txn, static_cast<std::uint32_t>(cursor), retain->length, retain->attrs));
            cursor += retain->length;
        } else if (const auto* insert_op = std::get_if<Insert>(&op)) {
            const std::uint64_t before = node_->live_len;
            TDX_TRY_VOID(insert_text(txn, static_cast<std::uint32_t>(cursor), insert_op->text,
                                     insert_op->attrs, insert_op->units));
            // The cursor advances by the actual growth, which is 0 for empty text and may differ
            // from a count taken before a repair.
            cursor += node_->live_len - before;
        } else if (const auto* embed = std::get_if<InsertEmbed>(&op)) {
            embeds.push_back(
                TDX_TRY(insert_embed(txn, static_cast<std::uint32_t>(cursor), embed->attrs)));
            cursor += 1;
        } else if (const auto* del = std::get_if<Delete>(&op)) {
            // A deletion consumes units at the cursor without moving it.
            TDX_TRY_VOID(remove_range(txn, static_cast<std::uint32_t>(cursor), del->length));
        }
    }
    return embeds;
}

std::vector<TextRef::Chunk> TextRef::chunks() const {
    std::vector<Chunk> out;
    for_each_chunk_item(
        node_,
        [&](const Item& item) {
            Chunk& chunk = out.emplace_back();
            if (item.attrs) chunk.attrs = *item.attrs;
            if (item.embed)
                chunk.content = MapRef(item.map);
            else
                chunk.content.emplace<std::string>(item.text.view());
            return true;
        },
        [&](const Item& item) { std::get<std::string>(out.back().content) += item.text.view(); });
    return out;
}

std::vector<TextRef::SharedChunk> TextRef::shared_chunks() const {
    std::vector<SharedChunk> out;
    for_each_chunk_item(
        node_,
        [&](const Item& item) {
            if (item.embed)
                out.push_back({MapRef(item.map), item.attrs.shared(), item.len});
            else
                out.push_back({std::string(item.text.view()), item.attrs.shared(), item.len});
            return true;
        },
        [&](const Item& item) {
            std::get<std::string>(out.back().content) += item.text.view();
            out.back().length += item.len;
        });
    return out;
}

bool TextRef::visit_chunks(const std::function<bool(const ChunkView&)>& visit) const {
    // A text chunk is handed out once the next item shows where it ends; the
    // characters are joined only when several items make it.
    const auto& kinds = node_->doc->embed_kinds->texts;
    // Open is the text chunk awaiting its end; joined holds its characters once a second item
    // extends it.
    const Item* open = nullptr;
    std::string joined;
    bool joining = false;
    std::uint64_t length = 0;
    auto hand_out = [&] {
        if (open == nullptr) return true;
        const ChunkView view{nullptr, joining ? std::string_view(joined) : open->text.view(),
                             &open->attrs.shared(), length, joining};
        open = nullptr;
        const bool more = visit(view);
        joining = false;
        joined.clear();
        return more;
    };
    const bool went_on = for_each_chunk_item(
        node_,
        [&](const Item& item) {
            // The pending text chunk ends where any new chunk starts, so it is handed out first. A
            // false return from visit stops the walk.
            if (!hand_out()) return false;
            if (!item.embed) {
                open = &item;
                length = item.len;
                return true;
            }
            const MapRef record(item.map);
            // An embed is a chunk of its own and goes out at once, with its kept kind read from
            // the item.
            return visit(ChunkView{&record, {}, &item.attrs.shared(), item.len, false, embed_kind(kinds, item)});
        },
        [&](const Item& item) {
            // The first extension copies the open item's text, and later ones only append.
            if (!joining) joined.assign(open->text.view());
            joining = true;
            joined += item.text.view();
            length += item.len;
        });
    if (!went_on) return false;
    // The last text chunk has no following item to close it, so it is handed out here.
    return hand_out();
}

std::size_t TextRef::chunk_count() const {
    std::size_t count = 0;
    for_each_chunk_item(
        node_,
        [&](const Item&) {
            ++count;
            return true;
        },
        [](const Item&) {});
    return count;
}

std::size_t TextRef::chunk_count_bound() const {
    // Every chunk holds one live item at least, and one unit at least.
    std::size_t items = 0;
    for (const auto& block : node_->blocks) items += block->items.size();
    // For example, 40 items holding 12 live units allow at most 12 chunks.
    return static_cast<std::size_t>(std::min<std::uint64_t>(items, node_->live_len));
}

std::string TextRef::to_string() const {
    std::string out;
    // Embeds hold no characters and add nothing to the string.
    for (const auto& block : node_->blocks)
        for (const Item* item : block->items)
            if (!item->deleted && !item->embed) out += item->text.view();
    return out;
}

std::optional<std::size_t> TextRef::chunk_count_if_embeds(
    const std::function<bool(const ChunkView&)>& accepts) const {
    const auto& kinds = node_->doc->embed_kinds->texts;
    std::size_t count = 0;
    const bool all_accepted = for_each_chunk_item(
        node_,
        [&](const Item& item) {
            if (item.embed) {
                const MapRef record(item.map);
                // A rejected embed stops the walk, and the whole call yields none.
                if (!accepts(ChunkView{&record, {}, &item.attrs.shared(), item.len, false,
                                       embed_kind(kinds, item)}))
                    return false;
            }
            ++count;
            return true;
        },
        [](const Item&) {});
    if (!all_accepted) return std::nullopt;
    return count;
}

std::vector<MapRef> TextRef::embeds() const {
    std::vector<MapRef> out;
    for (const auto& block : node_->blocks)
        for (const Item* item : block->items)
            if (!item->deleted && item->embed) out.emplace_back(item->map);
    return out;
}

std::vector<TextRef::ItemInfo> TextRef::items() const {
    std::vector<ItemInfo> out;
    for (const auto& block : node_->blocks)
        for (const Item* item : block->items)
            out.push_back({item->id, item->len, item->deleted, true});
    return out;
}

}  // namespace platform::crdt
