#pragma once
// State vectors and updates in our own byte format.
//
// All numbers are unsigned LEB128 ("uint"); a "str" is a uint byte count and
// UTF-8 bytes.
//
//   state_vector := uint:count (uint:client uint:clock)*        ascending client
//   update       := "TDXU" u8:version(=1) state_vector delete_set uint:roots (str:name map)*
//   delete_set   := uint:clients (uint:client uint:ranges (uint:clock uint:length)*)*
//   map          := uint:count entry*
//   entry        := str:key uint:client uint:clock u8:flags [content]
//                   flags bit 0: removed (no content follows)
//   content      := u8:0 value | u8:1 text | u8:2 map
//   text         := uint:count item*
//   item         := uint:client uint:clock uint:length u8:flags [body] attrs-if-live
//                   flags bit 0: removed (no body, no attrs), bit 1: embedded map
//                   body: str for text (its UTF-16 length is the item's), map for an embed
//   attrs        := uint:count (str:key value)*
//   value        := u8:tag payload; tags 0 null, 1 undefined, 2 false, 3 true,
//                   4 number (8 bytes IEEE-754 little-endian), 5 integer (uint, zigzag),
//                   6 str, 7 bytes (uint:length raw), 8 array (uint:count value*),
//                   9 map (uint:count (str:key value)*)
//
// An update holds the whole state of a document. Applying it to a document
// with no content yet (its root maps may be declared and observed) loads
// that state; applying it to a document that already holds all its content
// only takes over removals it has not seen; any other target is refused.

#include <cstdint>
#include <span>

#include "platform/crdt/doc.hpp"

namespace platform::crdt {

inline constexpr std::uint8_t UPDATE_FORMAT_VERSION = 1;

Bytes encode_state_vector(const StateVector& sv);
std::expected<StateVector, CrdtError> decode_state_vector(std::span<const std::uint8_t> bytes);

Bytes encode_state_as_update(const Doc& doc);
// Runs in one transaction with the given origin, so observers see it.
std::expected<void, CrdtError> apply_update(Doc& doc, std::span<const std::uint8_t> update,
                                            Origin origin = {});

}  // namespace platform::crdt
