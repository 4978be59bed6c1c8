#pragma once
// Story offsets as paragraph addresses.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "docx_edit/errors/edit_op_error.hpp"
#include "platform/core/expected.hpp"
#include "platform/crdt/doc.hpp"

namespace docx_edit {

// A position inside a story: the paragraph holding it, named by the
// `paraId` of the mark that ends it (empty when the mark has none), and the
// UTF-16 offset within that paragraph.
struct TextAddress {
    std::string story;
    std::string para_id;
    std::uint32_t offset = 0;

    bool operator==(const TextAddress&) const = default;
};

// The paragraph that ends at or after the offset (else the last one), with
// the offset clamped into it. A story without paragraph marks has no
// addresses: StoryNotFound.
std::expected<TextAddress, EditOpError> address_of_offset(std::string_view story,
                                                          const platform::crdt::TextRef& text,
                                                          std::uint32_t offset);

std::expected<std::pair<TextAddress, TextAddress>, EditOpError> address_range(
    std::string_view story, const platform::crdt::TextRef& text,
    const platform::crdt::Transaction& txn, std::uint32_t from, std::uint32_t to);

}  // namespace docx_edit
