#pragma once
// A content control enclosing a block. A block lists its groups from the
// outermost to the innermost; the display list tags the block's primitives
// with them. "controlId", "pos", "controlState" and "properties" mean
// nothing to the engine and travel with the block unchanged.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct SdtGroup {
    std::string id;  // a text, unlike a block's id
    std::string sdt_type;
    std::optional<std::string> tag;
    std::optional<std::string> alias;
    std::optional<std::string> lock;
    std::optional<bool> checked;
    std::optional<bool> bound;
    std::optional<bool> repeating_item;
    std::optional<std::int64_t> control_id;
    std::optional<std::int64_t> pos;
    std::optional<platform::json::Value> control_state;
    std::optional<platform::json::Value> properties;
    bool operator==(const SdtGroup&) const = default;
};

extern const platform::json::RecordCodec<SdtGroup, 12> SDT_GROUP;

}  // namespace docx_layout
