#pragma once
// A story container's children into the story's blocks: paragraphs,
// content controls, block math, tables and markup kept as written, with
// complex fields joined across the paragraphs they span.

#include <cstdint>
#include <expected>
#include <memory>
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

class BlockReader;

// A top-level story's blocks read from its container's element children one
// at a time, for a container that is never in one tree whole (the main
// part's body, read as its XML is). Every child read so gives the blocks and
// wrappers read_blocks gives for the container.
class BlockListReader {
  public:
    BlockListReader(const BlockReadContext& context, RenderedBreaks breaks);
    ~BlockListReader();
    BlockListReader(const BlockListReader&) = delete;
    BlockListReader& operator=(const BlockListReader&) = delete;

    // Before the first child, as read_blocks checks before any.
    std::expected<void, DocxReadError> begin();
    std::expected<void, DocxReadError> read_child(const platform::xml::XmlElement& child);
    // The children read so far may go: nothing read from them is held by
    // reference past this call.
    void forget_children();
    std::vector<BlockContent> finish(std::vector<WrapperSpan>& wrappers);

  private:
    std::unique_ptr<BlockReader> reader_;
    std::vector<WrapperSpan> wrappers_;
    RunFormattingShare* share_;
    // Runs read from the children share properties by their markup while
    // it lives.
    RunFormattingShare::MarkupScope scope_;
};

}  // namespace docx_parse
