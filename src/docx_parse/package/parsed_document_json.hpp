#pragma once
// The whole parsed document in the model's JSON form, as a value tree (keys
// in byte order) and as compact text (keys in declaration order) carrying
// the same data object for object, and the seed envelope around it:
// {"package": the document, "templateVariables"?, "warnings"?}. The body is
// written with its sections as block ranges, and the keyed collections
// (headers, footers, relationships, media, charts) as [key, record] pairs in
// the order the package reader inserted them.

#include <string>

#include "docx_parse/package/parsed_document.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<Section, 4> SECTION_RANGE;
extern const platform::json::RecordCodec<DocumentBody, 6> PARSED_BODY;
extern const platform::json::RecordCodec<ParsedDocument, 15> PARSED_DOCUMENT;

platform::json::Value parsed_document_to_value(const ParsedDocument& document);
void write_parsed_document_json(const ParsedDocument& document, platform::json::TextWriter& writer);

platform::json::Value seed_envelope_value(const ParsedDocument& document);
std::string seed_envelope_text(const ParsedDocument& document);

}  // namespace docx_parse
