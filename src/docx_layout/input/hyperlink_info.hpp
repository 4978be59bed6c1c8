#pragma once
// The link a text run or a picture belongs to.

#include <optional>
#include <string>

#include "platform/json/record.hpp"

namespace docx_layout {

struct HyperlinkInfo {
    std::string href;
    std::optional<std::string> tooltip;
    // true: the run keeps the plain text colour instead of the link colour.
    std::optional<bool> no_default_style;
    std::optional<std::string> target;  // the frame the link opens in
    std::optional<bool> history;
    std::optional<std::string> doc_location;
    bool operator==(const HyperlinkInfo&) const = default;
};

extern const platform::json::RecordCodec<HyperlinkInfo, 6> HYPERLINK_INFO;

}  // namespace docx_layout
