// Item storage of a text: blocks of items with a Fenwick tree over their
// live lengths, so that finding an offset costs a tree descent and a scan
// of one block instead of a walk over the whole text.

#include <algorithm>

#include "platform/crdt/store.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace platform::crdt {

TextNode::TextNode(DocState* d) : TypeNode(NodeKind::Text, d) {}

// Builds the one-based tree in linear time: each node takes its own block's live count, then adds
// its finished sum into its parent node i + lowbit(i), which the loop reaches later. It also
// renumbers every block's index. Lives 3, 0, 5 give nodes 3, 3, 5, node 2 covering the first two
// blocks.
void TextNode::rebuild_fenwick() {
    const std::size_t n = blocks.size();
    fenwick.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        blocks[i]->index = i;
        fenwick[i + 1] += blocks[i]->live;
        // ~x + 1 is the two's complement of x, so the and keeps only the lowest set bit of x;
        // every tree loop here uses the same trick.
        const std::size_t j = (i + 1) + ((i + 1) & (~(i + 1) + 1));
        if (j <= n) fenwick[j] += fenwick[i + 1];
    }
    fenwick_dirty = false;
}

// Delta may be negative, and the casts through int64 make it subtract. While the tree is dirty its
// nodes are left stale, since the next rebuild recomputes them from the block counts.
void TextNode::adjust_live(Block* block, std::int64_t delta) {
    block->live = static_cast<std::uint64_t>(static_cast<std::int64_t>(block->live) + delta);
    live_len = static_cast<std::uint64_t>(static_cast<std::int64_t>(live_len) + delta);
    if (fenwick_dirty) return;
    for (std::size_t i = block->index + 1; i < fenwick.size(); i += i & (~i + 1))
        fenwick[i] = static_cast<std::uint64_t>(static_cast<std::int64_t>(fenwick[i]) + delta);
}

// Binary descent for the block holding live unit `unit`; before receives the live units of all
// earlier blocks. Zero-length blocks are stepped over because their node sums still fit in the
// rest. With lives 3, 0, 5 and unit 4, node 2 (sum 3) is taken and node 3 (sum 5) is not, giving
// block 2 with before 3. A unit at or past the total clamps to the last block, and there must be
// at least one block.
std::size_t TextNode::block_for_unit(std::uint64_t unit, std::uint64_t& before) {
    if (fenwick_dirty) rebuild_fenwick();
    const std::size_t n = blocks.size();
    // Largest power of two not above the block count, the first node the descent tries.
    std::size_t step = 1;
    while (step * 2 <= n) step *= 2;
    std::size_t pos = 0;
    std::uint64_t rest = unit;
    for (; step > 0; step /= 2) {
        if (pos + step <= n && fenwick[pos + step] <= rest) {
            pos += step;
            rest -= fenwick[pos];
        }
    }
    before = unit - rest;
    return std::min(pos, n - 1);
}

// A new chunk is opened once the last is full. Chunks are separate arrays that are never
// reallocated, so returned pointers stay valid as more items arrive; blocks and the id index hold
// them.
Item* ItemArena::add(Item item) {
    if (chunks_.empty() || last_used_ == chunk_size(chunks_.size() - 1)) {
        chunks_.push_back(std::make_unique<Item[]>(chunk_size(chunks_.size())));
        last_used_ = 0;
    }
    Item* slot = &chunks_.back()[last_used_++];
    *slot = std::move(item);
    return slot;
}

// The id index is updated only once it has been built; until then items_by_id collects items from
// the arena.
Item* TextNode::new_item(Item proto) {
    Item* item = arena.add(std::move(proto));
    if (id_index) (*id_index)[item->id] = item;
    return item;
}

// The block keeps its first half items and each further half becomes a new block with its own live
// count. Splitting the last block while the tree is current extends the tree in place; otherwise
// the blocks from b on are renumbered and the tree is rebuilt on next use.
void TextNode::split_block(std::size_t b) {
    constexpr std::size_t half = MAX_BLOCK_ITEMS / 2;
    auto& items = blocks[b]->items;
    std::vector<std::unique_ptr<Block>> pieces;
    for (std::size_t start = half; start < items.size(); start += half) {
        auto piece = std::make_unique<Block>();
        const std::size_t end = std::min(items.size(), start + half);
        piece->items.assign(items.begin() + static_cast<std::ptrdiff_t>(start),
                            items.begin() + static_cast<std::ptrdiff_t>(end));
        for (Item* item : piece->items) {
            item->block = piece.get();
            if (!item->deleted) piece->live += item->len;
        }
        pieces.push_back(std::move(piece));
    }
    items.resize(half);
    std::uint64_t live = 0;
    for (const Item* item : items)
        if (!item->deleted) live += item->len;
    const bool at_end = b + 1 == blocks.size();
    if (at_end && !fenwick_dirty) {
        // Appending text splits the last block again and again; extend the
        // tree instead of rebuilding it, so building a text stays linear.
        const std::uint64_t moved = blocks[b]->live - live;
        // Every tree node covering block b loses the units that moved into the pieces.
        for (std::size_t i = b + 1; i < fenwick.size(); i += i & (~i + 1)) fenwick[i] -= moved;
        blocks[b]->live = live;
        for (auto& piece : pieces) {
            piece->index = blocks.size();
            append_fenwick(piece->live);
            blocks.push_back(std::move(piece));
        }
        return;
    }
    blocks[b]->live = live;
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(b + 1),
                  std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    for (std::size_t i = b; i < blocks.size(); ++i) blocks[i]->index = i;
    fenwick_dirty = true;
}

// Live units of the first count blocks, read down the tree; count 0 gives 0. The tree must be
// current.
std::uint64_t TextNode::prefix(std::size_t count) const {
    std::uint64_t sum = 0;
    for (std::size_t i = count; i > 0; i -= i & (~i + 1)) sum += fenwick[i];
    return sum;
}

// Node i covers blocks i - low + 1 through i, so it holds the new count plus prefix(i - 1) -
// prefix(i - low). For i = 6, low is 2 and the node holds the new count plus block 5's count.
void TextNode::append_fenwick(std::uint64_t live) {
    const std::size_t i = fenwick.size();  // one-based index of the new block
    const std::size_t low = i & (~i + 1);
    fenwick.push_back(live + prefix(i - 1) - prefix(i - low));
}

// Cuts at UTF-16 unit at, which must lie strictly inside the item; the right part starts at clock
// + at with the rest of the length and the same deletion state and attributes. Deleted items carry
// no text, so only lengths change. Live totals are unchanged.
Item* TextNode::split(Item* item, std::uint32_t at) {
    Item proto;
    proto.id = {item->id.client, item->id.clock + at};
    proto.len = item->len - at;
    proto.deleted = item->deleted;
    proto.attrs = item->attrs;
    if (!item->deleted) {
        unicode::Utf8Cut cut = unicode::utf8_cut(item->text.view(), at);
        if (cut.inside_pair) {
            // A surrogate pair cannot be cut in UTF-8; both halves become
            // replacement characters so that lengths and offsets still hold.
            std::string repaired(item->text.view());
            repaired.replace(cut.byte, 4, "\xEF\xBF\xBD\xEF\xBF\xBD");
            item->text = ItemText(repaired);
            // The two replacements take three bytes each, so the cut falls between them.
            cut.byte += 3;
        }
        const std::string_view whole = item->text.view();
        proto.text = ItemText(whole.substr(cut.byte));
        item->text = ItemText(whole.substr(0, cut.byte));
    }
    item->len = at;
    Item* right = new_item(proto);
    Block* block = item->block;
    right->block = block;
    auto it = std::find(block->items.begin(), block->items.end(), item);
    block->items.insert(it + 1, right);
    if (block->items.size() > MAX_BLOCK_ITEMS) split_block(block->index);
    return right;
}

// Returns null past the end of the text; deleted items are skipped because they hold no live
// units.
std::pair<Item*, std::uint32_t> TextNode::unit_item(std::uint64_t unit) {
    if (unit >= live_len) return {nullptr, 0};
    std::uint64_t before = 0;
    const std::size_t b = block_for_unit(unit, before);
    for (Item* item : blocks[b]->items) {
        if (item->deleted) continue;
        if (unit < before + item->len) return {item, static_cast<std::uint32_t>(unit - before)};
        before += item->len;
    }
    return {nullptr, 0};
}

// Splits the item holding unit offset - 1 so the offset falls on its end, and returns the position
// right after it. For an item over units 3 to 7 and offset 5, unit 4 is inner 1 and the item is
// split at 2.
Position TextNode::boundary_at(std::uint64_t offset) {
    if (offset == 0 || blocks.empty()) return {0, 0};
    const std::uint64_t unit = offset - 1;
    std::uint64_t before = 0;
    const std::size_t b = block_for_unit(unit, before);
    const auto& items = blocks[b]->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item* item = items[i];
        if (item->deleted) continue;
        if (unit < before + item->len) {
            const auto inner = static_cast<std::uint32_t>(unit - before);
            if (inner + 1 < item->len) split(item, inner + 1);
            // The split may have moved the item into a new block, so its block and index are read
            // again.
            Block* home = item->block;
            const auto pos = static_cast<std::size_t>(
                std::find(home->items.begin(), home->items.end(), item) - home->items.begin());
            return {home->index, pos + 1};
        }
        before += item->len;
    }
    // Unreachable while the live counts are right; end of text is safe.
    return {blocks.size() - 1, blocks.back()->items.size()};
}

// An empty text first gets one block and the given position becomes its start. A block pushed past
// the maximum is split at once.
void TextNode::insert_items(Position at, std::span<Item* const> items) {
    if (items.empty()) return;
    if (blocks.empty()) {
        blocks.push_back(std::make_unique<Block>());
        // Most texts are short (a table cell's paragraph and its mark): room
        // for a few items spares them the first regrowths.
        blocks.back()->items.reserve(FIRST_BLOCK_ITEMS);
        fenwick_dirty = true;
        at = {0, 0};
    }
    Block* block = blocks[at.block].get();
    block->items.insert(block->items.begin() + static_cast<std::ptrdiff_t>(at.index), items.begin(),
                        items.end());
    std::int64_t live = 0;
    for (Item* item : items) {
        item->block = block;
        if (!item->deleted) live += item->len;
    }
    adjust_live(block, live);
    if (block->items.size() > MAX_BLOCK_ITEMS) split_block(block->index);
}

// Live units of all earlier blocks plus the live items before it in its own block; the item's own
// deletion state does not matter.
std::uint64_t TextNode::offset_of(const Item* item) {
    if (fenwick_dirty) rebuild_fenwick();
    const Block* block = item->block;
    std::uint64_t offset = prefix(block->index);
    for (const Item* other : block->items) {
        if (other == item) break;
        if (!other->deleted) offset += other->len;
    }
    return offset;
}

// Built on first use from every item in the arena; new_item keeps it current afterwards.
const std::map<Id, Item*>& TextNode::items_by_id() {
    if (!id_index) {
        id_index = std::make_unique<std::map<Id, Item*>>();
        arena.for_each([this](Item& item) { (*id_index)[item.id] = &item; });
    }
    return *id_index;
}

// Takes the entry with the greatest start not above id and accepts it only for the same client
// with id.clock inside its length. For an item at clock 10 of length 5, clock 13 finds it and
// clock 15 gives null.
Item* TextNode::find_by_id(Id id) {
    const std::map<Id, Item*>& index = items_by_id();
    auto it = index.upper_bound(id);
    if (it == index.begin()) return nullptr;
    --it;
    Item* item = it->second;
    if (item->id.client != id.client || id.clock - item->id.clock >= item->len) return nullptr;
    return item;
}

// Empty attributes give an empty reference. The last result is cached, so runs of items with equal
// attributes skip the table lookup.
AttrsRef TextNode::intern_clean(const Attrs& attrs) {
    if (attrs.empty()) return {};
    if (last_attrs && *last_attrs == attrs) return last_attrs;
    AttrsTable& table = *doc->attrs_table;
    auto found = table.find(attrs);
    if (found == table.end()) found = table.insert(std::make_shared<const Attrs>(attrs)).first;
    return last_attrs = AttrsRef(&*found);
}

// Like intern_clean, but moves new attributes into the table instead of copying them.
AttrsRef TextNode::intern(Attrs attrs) {
    if (attrs.empty()) return {};
    if (last_attrs && *last_attrs == attrs) return last_attrs;
    AttrsTable& table = *doc->attrs_table;
    auto found = table.find(attrs);
    if (found == table.end())
        found = table.insert(std::make_shared<const Attrs>(std::move(attrs))).first;
    return last_attrs = AttrsRef(&*found);
}

// Skips past block ends and empty blocks; a block equal to the block count means the end of the
// text.
Position TextNode::normalize(Position p) const {
    while (p.block < blocks.size() && p.index >= blocks[p.block]->items.size()) {
        ++p.block;
        p.index = 0;
    }
    return p;
}

// Steps to the next item and reports whether one exists.
bool TextNode::advance(Position& p) const {
    ++p.index;
    p = normalize(p);
    return p.block < blocks.size();
}

}  // namespace platform::crdt
