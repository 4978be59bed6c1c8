#pragma once
// One DOCX package into one ParsedDocument. The parts are read in a fixed
// order, each by its own reader, under one parse budget: the first failing
// step decides the error, and later steps see what earlier ones produced.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "docx_parse/package/parsed_document.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "docx_parse/xml/read_error.hpp"

namespace docx_parse {

struct ReadOptions {
    // 64 hex digits; absent means the SHA-256 of the package bytes.
    std::optional<std::string> determinism_seed;
    bool with_headers_footers = true;
    bool with_notes = true;
    bool with_template_variables = true;
    bool with_canonical = false;
    bool record_source_ordinals = false;
};

inline constexpr std::string_view MISSING_DOCUMENT_WARNING = "No document.xml found in DOCX";

std::expected<ParsedDocument, DocxReadError> read_package(std::span<const std::byte> input,
                                                          const ReadOptions& options,
                                                          const ParseLimits& limits);
std::expected<ParsedDocument, DocxReadError> read_package(std::string_view input,
                                                          const ReadOptions& options,
                                                          const ParseLimits& limits);

// Optional parts must pass this to be read at all: no NUL byte, valid
// UTF-8. One that fails is treated as missing.
bool is_text_part(std::string_view bytes);

}  // namespace docx_parse
