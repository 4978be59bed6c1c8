#pragma once
// Sticky positions: a place in a text named by a unit of content rather
// than by offset, so that edits elsewhere do not move it off its text.
//
// Byte form (version 1): 0x01, the owner of the text as two unsigned LEB128
// numbers (client, clock), a flag byte (0: no unit, 1: a unit follows), the
// unit's client and clock as LEB128 when flagged, and the association byte
// (0 before, 1 after).

#include <cstdint>
#include <optional>
#include <span>

#include "platform/crdt/doc.hpp"

namespace platform::crdt {

// After: the place just before the unit that follows it. Before: the place
// just after the unit that precedes it.
enum class Assoc : std::uint8_t { Before = 0, After = 1 };

struct StickyIndex {
    Id text;                 // owner of the text (TextRef::owner_id)
    std::optional<Id> unit;  // none: the end (After) or start (Before) of the text
    Assoc assoc = Assoc::After;
    bool operator==(const StickyIndex&) const = default;
};

// None when the offset is beyond the text or the text has no owner.
std::optional<StickyIndex> sticky_index(TextRef text, std::uint32_t offset, Assoc assoc);

Bytes encode_sticky(const StickyIndex& index);
std::expected<StickyIndex, CrdtError> decode_sticky(std::span<const std::uint8_t> bytes);

struct ResolvedPosition {
    TextRef text;
    std::uint32_t offset;
};
// None when the text or the unit is unknown to the document. A removed unit
// resolves to the place where it stood.
std::optional<ResolvedPosition> resolve_sticky(const Doc& doc, const StickyIndex& index);

}  // namespace platform::crdt
