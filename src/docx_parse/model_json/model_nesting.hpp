#pragma once
// How deep a read of the model's JSON may nest, sized from the parse limits
// the model was read under: every level of block nesting the reader allows
// costs a few JSON levels (a table in a cell is the table, its rows, a row,
// its cells, a cell, its content and the block), so a document the reader
// accepted always reads back. A fixed ceiling keeps the readers' recursion
// within the stack whatever the limits say.

#include <algorithm>
#include <cstddef>
#include <expected>
#include <string_view>

#include "docx_parse/xml/parse_limits.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_parse {

inline constexpr std::size_t JSON_LEVELS_PER_NESTING = 8;
// Levels above the deepest block: the envelope, a story, a paragraph's
// content, a run and its formatting, drawings inside runs.
inline constexpr std::size_t JSON_LEVELS_AROUND_BLOCKS = 64;
inline constexpr std::size_t JSON_NESTING_CEILING = 4096;

inline std::size_t model_json_nesting_limit(const ParseLimits& limits) {
    const std::size_t blocks = std::min<std::uint64_t>(limits.nesting_depth, XML_DEPTH_CEILING);
    return std::min(blocks * JSON_LEVELS_PER_NESTING + JSON_LEVELS_AROUND_BLOCKS,
                    JSON_NESTING_CEILING);
}

// The model's JSON text read back into buffered content under the model's
// budget; the text reader's general budget would refuse a body a few dozen
// tables deep that the package reader accepted.
inline std::expected<platform::json::Content, platform::json::Error> parse_model_content(
    std::string_view text, const ParseLimits& limits = {}) {
    return platform::json::parse_content(text, model_json_nesting_limit(limits));
}

}  // namespace docx_parse
