/*
 * Reads one text-box block back from its JSON value with deserialize_block_value; on failure it
 * passes on only the error's message text.
 */
#include "docx_parse/serializer/text_box_blocks.hpp"

#include "docx_parse/model_json/block_json.hpp"

namespace docx_parse::serializer {

std::expected<BlockContent, std::string> read_text_box_block(const platform::json::Value& value) {
    auto block = deserialize_block_value(value);
    if (!block) return std::unexpected(block.error().message());
    return std::move(*block);
}

}  // namespace docx_parse::serializer
