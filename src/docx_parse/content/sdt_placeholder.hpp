#pragma once
// Removing the placeholder flag from stored content-control properties.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "docx_parse/xml/read_error.hpp"

namespace docx_parse {

// The fragment (one element, normally a `w:sdtPr` as stored in
// `rawPropertiesXml`) without its `w:showingPlcHdr` children; nothing when
// it has none. The fragment may use the usual WordprocessingML prefixes
// without declaring them. Malformed markup fails with CanonicalEncoding.
std::expected<std::optional<std::string>, DocxReadError> strip_showing_placeholder(
    std::string_view fragment);

// The start tag that declares those prefixes around a fragment.
std::string_view fragment_wrapper_start_tag();

}  // namespace docx_parse
