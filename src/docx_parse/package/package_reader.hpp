#pragma once
// One DOCX package into one ParsedDocument. The parts are read in a fixed
// order, each by its own reader, under one parse budget: the first failing
// step decides the error, and later steps see what earlier ones produced.

#include <cstdint>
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

// The largest archive whose entries could stay within the container's caps:
// every byte the entries may inflate to (stored, so at its worst five bytes
// more per 64 KiB block), every entry with the longest local and central
// headers a ZIP allows, and the longest end records. Larger input is
// refused before anything is read, so a file is never loaded only to be
// turned away.
inline constexpr std::uint64_t MAX_PACKAGE_BYTES = 2190000000;

// "package of {} bytes exceeds {} bytes", as a container error.
DocxReadError package_size_error(std::uint64_t size);

// What a read learnt beyond the model, for callers that act on it.
struct ReadFindings {
    // Whether some paragraph ID repeated an earlier one, so paragraphs may
    // be marked `repeatedParaId`; when false none is, and a pass looking
    // for the marks can be spared its walk.
    bool paraIdsRepeat = false;
};

std::expected<ParsedDocument, DocxReadError> read_package(std::span<const std::byte> input,
                                                          const ReadOptions& options,
                                                          const ParseLimits& limits);
std::expected<ParsedDocument, DocxReadError> read_package(std::string_view input,
                                                          const ReadOptions& options,
                                                          const ParseLimits& limits);
std::expected<ParsedDocument, DocxReadError> read_package(std::string_view input,
                                                          const ReadOptions& options,
                                                          const ParseLimits& limits,
                                                          ReadFindings& findings);

// Optional parts must pass this to be read at all: no NUL byte, valid
// UTF-8. One that fails is treated as missing.
bool is_text_part(std::string_view bytes);

}  // namespace docx_parse
