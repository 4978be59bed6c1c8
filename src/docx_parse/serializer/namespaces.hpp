#pragma once
// The one binding of every prefix the save declares, and the declaration
// texts built from it.

#include <initializer_list>
#include <string>
#include <string_view>

namespace docx_parse::serializer {

// The URI bound to `prefix`; empty for a prefix the save never declares.
std::string_view namespace_uri(std::string_view prefix);

// " xmlns:p1=\"uri1\" xmlns:p2=\"uri2\"..." for the prefixes in order, each
// declaration preceded by one blank.
std::string namespace_declarations(std::initializer_list<std::string_view> prefixes);

inline constexpr std::string_view W14_URI = "http://schemas.microsoft.com/office/word/2010/wordml";

}  // namespace docx_parse::serializer
