#pragma once
// A story container's children into the story's blocks: paragraphs,
// content controls, block math, tables and markup kept as written, with
// complex fields joined across the paragraphs they span.

#include <cstdint>
#include <expected>
#include <vector>

#include "docx_parse/content/block_context.hpp"
#include "docx_parse/model/block.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// `depth` is 0 for a top-level story. With `wrappers`, the wrappers the
// blocks were read through are kept there as spans over the blocks.
std::expected<std::vector<BlockContent>, DocxReadError> read_blocks(
    const BlockReadContext& context, const platform::xml::XmlElement& container,
    std::uint64_t depth, RenderedBreaks breaks, std::vector<WrapperSpan>* wrappers = nullptr);

}  // namespace docx_parse
