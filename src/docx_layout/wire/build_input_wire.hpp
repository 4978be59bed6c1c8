#pragma once
// The top record of the display-list build input, read back from the value
// tree that build_display_list_input assembles. Only "layout" is required;
// on the layout call's road the tree holds "measured", "options" and
// "layout", and the rest take their defaults. What is read here is all that
// display-list construction learns of the call.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/wire/block_in.hpp"
#include "docx_layout/wire/font_chains.hpp"
#include "docx_layout/wire/page_in.hpp"
#include "platform/json/error.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct DisplayBuildInput {
    std::optional<std::uint32_t> contract_version;
    std::vector<MeasuredBlockIn> measured;
    platform::json::Value options;  // held unread; null when not given
    LayoutIn layout;
    // Held as given until the header and footer records come.
    std::optional<platform::json::Value> headers_footers;
    FontChainsIn font_chains;
    std::vector<std::int64_t> resolved_comment_ids;
    std::vector<platform::json::Value> comment_authors;
    std::vector<platform::json::Value> comment_threads;
    bool operator==(const DisplayBuildInput&) const = default;
};

// The record's description, named BuildInputWire in its messages.
extern const platform::json::RecordCodec<DisplayBuildInput, 9> BUILD_INPUT_WIRE;

// Reads the whole tree, which it consumes; the first refusal anywhere ends
// the read and nothing of it is kept.
std::expected<DisplayBuildInput, platform::json::Error> read_build_input(
    platform::json::Value&& tree);

}  // namespace docx_layout
