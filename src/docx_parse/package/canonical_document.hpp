#pragma once
// The canonical document: everything one package read produced, with the
// package bytes themselves, as one canonical value whose text under a fixed
// header line is hashed into the document's fingerprint. Built only when a
// read asks for it.

#include <expected>
#include <span>
#include <string>

#include "docx_parse/package/parsed_document.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/json/canonical.hpp"

namespace docx_parse {

std::expected<platform::json::CanonicalValue, DocxReadError> build_canonical_document(
    const ParsedDocument& document, std::span<const std::byte> input);

struct CanonicalTexts {
    std::string text_base64;  // the canonical document text in Base64
    std::string fingerprint;  // its SHA-256 in 64 lower-case hex digits
};

// The text is rendered once and that same text hashed.
std::expected<CanonicalTexts, DocxReadError> canonical_texts(const ParsedDocument& document,
                                                             std::span<const std::byte> input);

}  // namespace docx_parse
