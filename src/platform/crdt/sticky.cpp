/*
 * Turns a text offset into a sticky position that names a neighbouring unit by identity, encodes
 * it in a versioned byte form, decodes it, and resolves it back to an offset in the current
 * document. With Assoc::After the position keeps the unit at the offset, and with Before the unit
 * just left of it. At the end of the text (After) or the start (Before) no unit is kept, and
 * resolving gives the text's end or 0.
 */
#include "platform/crdt/sticky.hpp"

#include "platform/crdt/leb128.hpp"
#include "platform/crdt/store.hpp"

namespace platform::crdt {
namespace {

constexpr std::uint8_t STICKY_VERSION = 1;

// The identity of the live unit at the offset.
std::optional<Id> unit_at(TextNode* node, std::uint64_t offset) {
    if (offset >= node->live_len) return std::nullopt;
    Position p = node->normalize(node->boundary_at(offset));
    // Starts at the item position for the offset and steps past removed items to the first live
    // one.
    for (; p.block < node->blocks.size(); node->advance(p)) {
        const Item* item = node->item_at(p);
        if (!item->deleted) return item->id;
    }
    return std::nullopt;
}

CrdtError bad(const char* what) {
    return CrdtError{CrdtErrorKind::InvalidPosition, what};
}

}  // namespace

std::optional<StickyIndex> sticky_index(TextRef text, std::uint32_t offset, Assoc assoc) {
    TextNode* node = text.node();
    // Only a text with an owner can be named, because resolution finds texts by owner id; an
    // offset past the end gives none.
    if (!node->has_owner || offset > node->live_len) return std::nullopt;
    StickyIndex index{node->owner_id, std::nullopt, assoc};
    if (assoc == Assoc::After) {
        if (offset < node->live_len) {
            index.unit = unit_at(node, offset);
            if (!index.unit) return std::nullopt;
        }
        return index;
    }
    if (offset > 0) {
        // Before keeps the unit left of the offset, so offset 3 keeps the unit at 2.
        index.unit = unit_at(node, offset - 1);
        if (!index.unit) return std::nullopt;
    }
    return index;
}

Bytes encode_sticky(const StickyIndex& index) {
    Bytes out;
    // The layout is a version byte, the text's client and clock, a 0 or 1 flag, the unit's client
    // and clock when the flag is 1, and then the association byte.
    out.push_back(STICKY_VERSION);
    write_uint(out, index.text.client);
    write_uint(out, index.text.clock);
    out.push_back(index.unit ? 1 : 0);
    if (index.unit) {
        write_uint(out, index.unit->client);
        write_uint(out, index.unit->clock);
    }
    out.push_back(static_cast<std::uint8_t>(index.assoc));
    return out;
}

std::expected<StickyIndex, CrdtError> decode_sticky(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    auto version = r.byte();
    if (!version || *version != STICKY_VERSION)
        return std::unexpected(bad("unknown sticky position version"));
    auto client = r.uint();
    auto clock = r.uint();
    auto flag = r.byte();
    if (!client || !clock || !flag || *flag > 1)
        return std::unexpected(bad("truncated sticky position"));
    // After is only a placeholder until the final byte is read and checked.
    StickyIndex index{{*client, *clock}, std::nullopt, Assoc::After};
    if (*flag == 1) {
        auto uc = r.uint();
        auto uk = r.uint();
        if (!uc || !uk) return std::unexpected(bad("truncated sticky position"));
        index.unit = Id{*uc, *uk};
    }
    auto assoc = r.byte();
    if (!assoc || *assoc > 1) return std::unexpected(bad("bad sticky association"));
    // Extra bytes after the association byte make the whole position invalid.
    if (!r.done()) return std::unexpected(bad("trailing bytes after sticky position"));
    index.assoc = static_cast<Assoc>(*assoc);
    return index;
}

std::optional<ResolvedPosition> resolve_sticky(const Doc& doc, const StickyIndex& index) {
    const DocState& state = doc.state();
    // An owner id that names no registered text resolves to none.
    TextNode* node = state.texts_by_owner.find(index.text);
    if (node == nullptr) return std::nullopt;
    const TextRef text(node);
    if (!index.unit) {
        const auto offset = index.assoc == Assoc::After ? node->live_len : 0;
        return ResolvedPosition{text, static_cast<std::uint32_t>(offset)};
    }
    Item* item = node->find_by_id(*index.unit);
    if (!item) return std::nullopt;
    std::uint64_t offset = node->offset_of(item);
    if (!item->deleted) {
        // For a live item, the unit's distance into the run is added to where the item starts. If
        // the item starts at offset 10 with clock 40, unit clock 42 gives 12, and Before steps
        // past it to 13. A removed item resolves to where it sits, with no step.
        offset += index.unit->clock - item->id.clock;
        if (index.assoc == Assoc::Before) offset += 1;
    }
    return ResolvedPosition{text, static_cast<std::uint32_t>(offset)};
}

}  // namespace platform::crdt
