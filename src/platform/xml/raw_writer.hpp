#pragma once
// Writes an element subtree back to XML text. Used to keep markup the model
// does not read, and to re-emit properties verbatim on save.

#include <string>
#include <string_view>

#include "platform/xml/element.hpp"

namespace platform::xml {

// Appends the subtree. Attribute values escape the double quote, "&", "<",
// ">", and write tab, line feed and carriage return as character references
// so that a re-read does not normalise them to spaces. Iterative.
void write_raw_xml(const XmlElement& element, std::string& out);
// As write_raw_xml, and attribute values also escape the apostrophe.
void write_raw_xml_with_apos(const XmlElement& element, std::string& out);

// Appends text with "&", "<" and ">" escaped.
void escape_xml_text(std::string_view text, std::string& out);

}  // namespace platform::xml
