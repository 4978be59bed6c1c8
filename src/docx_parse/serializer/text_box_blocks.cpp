#include "docx_parse/serializer/text_box_blocks.hpp"

namespace docx_parse::serializer {

// The model's block reader is not part of the engine yet: a text box with
// blocks cannot be written from the model, and refusing keeps a save from
// dropping its text.
std::expected<BlockContent, std::string> read_text_box_block(const platform::json::Value&) {
    return std::unexpected(std::string("blocks cannot be read from their JSON form yet"));
}

}  // namespace docx_parse::serializer
