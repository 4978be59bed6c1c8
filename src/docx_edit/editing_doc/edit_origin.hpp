#pragma once
// Who an edit comes from, and the origin bytes its transactions carry.

#include <cstdint>

#include "platform/crdt/doc.hpp"

namespace docx_edit {

enum class EditOrigin : std::uint8_t { Local, Agent, Remote, System };

// Local: the client ID as eight big-endian bytes; the others: the UTF-8
// bytes of their names.
platform::crdt::Origin transaction_origin(EditOrigin origin, std::uint64_t client_id);

}  // namespace docx_edit
