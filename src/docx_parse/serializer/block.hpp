#pragma once
// One block of a story: a paragraph, a table, a block content control or
// preserved block markup. Calls itself for cells and controls, so nesting of
// any depth the reader admits is written by the same code.
//
// Blocks are appended to the text of the part that holds them, never built
// apart and copied in: a large body costs one buffer, and what is finished
// of it can be put to work while the rest is written.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

// Shown the text of a part after each block written into it: all of the
// part's text so far, each time the text of the call before with more
// appended. It reads the text and never changes it.
class TextProgress {
  public:
    virtual void grew(std::string_view text) = 0;

  protected:
    ~TextProgress() = default;
};

// Where blocks go: appended to `text`, with `progress`, when set, shown the
// text after each block.
struct BlockSink {
    std::string& text;
    TextProgress* progress = nullptr;

    void block_written() const {
        if (progress) progress->grew(text);
    }
};

CheckResult write_block(const BlockContent& block, SerializerContext& context, BlockSink out);
WriteResult write_block(const BlockContent& block, SerializerContext& context);

// The blocks of a list with the list's kept wrappers around them; a block
// `skipped` flags is left out, its wrappers are not.
CheckResult write_blocks(std::span<const BlockContent> blocks,
                         std::span<const WrapperSpan> wrappers, SerializerContext& context,
                         BlockSink out, const std::vector<bool>* skipped = nullptr);
WriteResult write_blocks(std::span<const BlockContent> blocks,
                         std::span<const WrapperSpan> wrappers, SerializerContext& context,
                         const std::vector<bool>* skipped = nullptr);

CheckResult write_block_sdt(const BlockSdt& control, SerializerContext& context, BlockSink out);
WriteResult write_block_sdt(const BlockSdt& control, SerializerContext& context);

}  // namespace docx_parse::serializer
