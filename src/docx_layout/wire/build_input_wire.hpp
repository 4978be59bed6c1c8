#pragma once
// The top record of the display-list build input, read back from the value
// tree that build_display_list_input assembles. Only "layout" is required;
// on the layout call's road the tree holds "measured", "options" and
// "layout", and the rest take their defaults. What is read here is all that
// display-list construction learns of the call.

#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "docx_layout/wire/block_in.hpp"
#include "docx_layout/wire/comments_in.hpp"
#include "docx_layout/wire/font_chains.hpp"
#include "docx_layout/wire/headers_footers_in.hpp"
#include "docx_layout/wire/page_in.hpp"
#include "platform/json/error.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

// The top record as it stands in the tree: "headersFooters" is held unread
// until the rest has read, then read twice (see DisplayBuildInput).
struct BuildInputWire {
    std::optional<std::uint32_t> contract_version;
    std::vector<MeasuredBlockIn> measured;
    platform::json::Value options;  // held unread; null when not given
    LayoutIn layout;
    std::optional<platform::json::Value> headers_footers;
    FontChainsIn font_chains;
    std::vector<std::int64_t> resolved_comment_ids;
    std::vector<CommentAuthorIn> comment_authors;
    std::vector<CommentThreadIn> comment_threads;
    bool operator==(const BuildInputWire&) const = default;
};

// What display-list construction receives. The two header and footer
// records come from one value and are both present or both absent.
struct DisplayBuildInput {
    std::optional<std::uint32_t> contract_version;
    std::vector<MeasuredBlockIn> measured;
    platform::json::Value options;  // read by construction as RenderOptionsIn
    LayoutIn layout;
    std::optional<HeadersFootersIn> headers_footers;
    std::optional<HeadersFootersContentIn> headers_footers_content;
    FontChainsIn font_chains;
    std::vector<std::int64_t> resolved_comment_ids;
    std::vector<CommentAuthorIn> comment_authors;
    std::vector<CommentThreadIn> comment_threads;
    bool operator==(const DisplayBuildInput&) const = default;
};

extern const platform::json::RecordCodec<BuildInputWire, 9> BUILD_INPUT_WIRE;

// Reads the whole tree, which it consumes: the top record first, then its
// header and footer value as HeadersFootersIn and as HeadersFootersContentIn.
// The first refusal anywhere ends the read and nothing of it is kept.
std::expected<DisplayBuildInput, platform::json::Error> read_build_input(
    platform::json::Value&& tree);

}  // namespace docx_layout
