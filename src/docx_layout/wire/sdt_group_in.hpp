#pragma once
// A content control around a block, as the build input carries it. The
// writer adds the control's id, position, state and properties; drawing
// reads none of them, so they are skipped here.

#include <optional>
#include <string>

#include "platform/json/record.hpp"

namespace docx_layout {

struct SdtGroupIn {
    std::string id;        // empty when missing
    std::string sdt_type;  // empty when missing
    std::optional<std::string> tag;
    std::optional<std::string> alias;
    std::optional<std::string> lock;
    std::optional<bool> checked;
    std::optional<bool> bound;
    std::optional<bool> repeating_item;
    bool operator==(const SdtGroupIn&) const = default;
};

extern const platform::json::RecordCodec<SdtGroupIn, 8> SDT_GROUP_IN;

}  // namespace docx_layout
