#pragma once
// The block reader's text-box hook: a `w:drawing` holding a text box becomes
// a shape item in place of the drawing's placeholder, its blocks read with
// the block reader's own budgets one level deeper and kept as JSON values.

#include <expected>
#include <functional>
#include <vector>

#include "docx_parse/content/block_context.hpp"
#include "docx_parse/model/block.hpp"
#include "platform/json/error.hpp"
#include "platform/json/value.hpp"

namespace docx_parse::drawing {

// Each block written as its JSON value, in order; the first block that
// cannot be written gives its JSON error. The blocks are handed over, so
// each can be released once written.
using BlockValueWriter =
    std::function<std::expected<std::vector<platform::json::Value>, platform::json::Error>(
        std::vector<BlockContent> blocks)>;

using TextBoxBodyReader = decltype(DrawingServices::read_text_box_body);

// A block that cannot be written fails the read with the canonical-encoding
// error, which carries the JSON error's line and column when it has them.
TextBoxBodyReader text_box_body_reader(BlockValueWriter write_blocks);

}  // namespace docx_parse::drawing
