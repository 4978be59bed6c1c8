#pragma once
// The one binding of every prefix the save declares, and the declaration
// texts built from it.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "docx_parse/model/raw_xml.hpp"

namespace docx_parse::serializer {

// The URI bound to `prefix`; empty for a prefix the save never declares.
std::string_view namespace_uri(std::string_view prefix);

// " xmlns:p1=\"uri1\" xmlns:p2=\"uri2\"..." for the prefixes in order, each
// declaration preceded by one blank.
std::string namespace_declarations(std::initializer_list<std::string_view> prefixes);

// The declarations of the main document, header and footer roots: every
// prefix a block may use, so blocks written for one story fit in another.
const std::string& block_root_declarations();
// The same, less the prefixes a part's own root bindings declare: a package
// that binds a standard prefix elsewhere keeps its binding instead.
std::string block_root_declarations_beside(std::span<const RawAttribute> own_bindings);

// The declarations of the notes and comments roots, which may hold any markup
// a note or comment can, and the matching ignorable list.
const std::string& full_root_declarations();
// Whether those roots bind `prefix` to `uri`.
bool full_root_declares(std::string_view prefix, std::string_view uri);
inline constexpr std::string_view FULL_ROOT_IGNORABLE =
    " mc:Ignorable=\"w14 w15 w16se w16cid w16 w16cex w16sdtdh w16sdtfl w16du wp14\"";

}  // namespace docx_parse::serializer
