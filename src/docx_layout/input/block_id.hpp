#pragma once
// The identifier of a block, a table row or a table cell: a number or a
// text, the form being part of the value (7 and "7" are two identifiers).
// Fragments and the display list name their block by it.

#include <string>
#include <string_view>
#include <variant>

#include "platform/json/union.hpp"

namespace docx_layout {

struct BlockId {
    std::variant<double, std::string> value;
    bool operator==(const BlockId&) const = default;
};

using BlockIdVariantCodec = platform::json::UnionCodec<std::variant<double, std::string>, 2>;
using BlockIdCodec = platform::json::MemberUnionCodec<&BlockId::value, BlockIdVariantCodec>;

extern const BlockIdVariantCodec BLOCK_ID_VARIANTS;
extern const BlockIdCodec BLOCK_ID;

// One entry of the object being written: a text as a string, a number in the
// float form (7.0; null when not finite).
void write_block_id_entry(platform::json::TextWriter& writer, std::string_view key,
                          const BlockId& id);

}  // namespace docx_layout
