#pragma once
// A text box keeps its blocks in the model's JSON form; the save reads each
// back as a block before writing it.

#include <expected>
#include <string>

#include "docx_parse/model/block.hpp"
#include "platform/json/value.hpp"

namespace docx_parse::serializer {

// The block, or the reader's message.
std::expected<BlockContent, std::string> read_text_box_block(const platform::json::Value& value);

}  // namespace docx_parse::serializer
