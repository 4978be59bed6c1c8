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

// What escape_xml replaces besides "&", "<" and ">", which it always does.
enum EscapeFlags : unsigned {
    ESCAPE_QUOTE = 1,       // '"' as &quot;
    ESCAPE_APOSTROPHE = 2,  // '\'' as &apos;
    // Tab, line feed and carriage return as character references, so that an
    // attribute value read again keeps them instead of normalising them to
    // spaces.
    ESCAPE_WHITE_SPACE = 4,
};

// Appends `text` with the characters XML markup needs escaped.
void escape_xml(std::string_view text, unsigned flags, std::string& out);

// Appends text with "&", "<" and ">" escaped.
inline void escape_xml_text(std::string_view text, std::string& out) { escape_xml(text, 0, out); }

}  // namespace platform::xml
