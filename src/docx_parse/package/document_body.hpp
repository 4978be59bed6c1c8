#pragma once
// The main document part's root element into the document body: blocks,
// sections, the body's own section properties and the root's bindings.

#include <expected>

#include "docx_parse/package/parsed_document.hpp"
#include "docx_parse/stories/reading_context.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// A root other than w:document, or one without w:body, gives an empty body
// with sections absent; that is not an error.
std::expected<DocumentBody, DocxReadError> read_document_body(const platform::xml::XmlElement& root,
                                                              const BlockReadContext& context);

}  // namespace docx_parse
