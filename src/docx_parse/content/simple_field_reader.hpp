#pragma once
// One `w:fldSimple`: its instruction as written, its type, and its current
// result read as inline content.

#include <cstdint>
#include <expected>

#include "docx_parse/content/block_context.hpp"
#include "docx_parse/content/run_reader.hpp"
#include "docx_parse/model/inline.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// `depth` is the level of the field's content, the caller's plus one. A
// field deleted with its tracked change reads its result as deleted text
// (`text_mode` Deleted), as the change's runs are read.
std::expected<SimpleField, DocxReadError> read_simple_field(
    const platform::xml::XmlElement& element, const BlockReadContext& context, std::uint64_t depth,
    RunTextMode text_mode = RunTextMode::Normal);

}  // namespace docx_parse
