#pragma once
// One `w:hyperlink`: the link (a relationship target that passes the scheme
// filter, or a bookmark in the document), its attributes, and its children
// as a flat list of runs and bookmarks beside the full structured list.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "docx_parse/content/block_context.hpp"
#include "docx_parse/model/inline.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// `depth` is the hyperlink's own level, the caller's plus one.
std::expected<Hyperlink, DocxReadError> read_hyperlink(const platform::xml::XmlElement& element,
                                                       const BlockReadContext& context,
                                                       std::uint64_t depth);

// The target when its scheme is http, https, mailto, ftp or tel (any case),
// or when it has no scheme at all; nothing otherwise.
std::optional<std::string> resolve_hyperlink_href(std::string_view target);

}  // namespace docx_parse
