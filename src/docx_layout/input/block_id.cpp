/*
 * Reads a block identifier as whichever JSON type it holds, a number or a string, and writes one
 * as an object entry.
 */
#include "docx_layout/input/block_id.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const BlockIdVariantCodec BLOCK_ID_VARIANTS =
    json::untagged<std::variant<double, std::string>>("BlockId", json::alt("number", json::F64),
                                                      json::alt("text", json::STR));

constinit const BlockIdCodec BLOCK_ID = json::through_member<&BlockId::value>(BLOCK_ID_VARIANTS);

// Writes the key first, so the writer must already be inside an object.
void write_block_id_entry(json::TextWriter& writer, std::string_view key, const BlockId& id) {
    writer.key(key);
    BLOCK_ID.write(writer, id);
}

}  // namespace docx_layout
