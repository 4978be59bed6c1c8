#pragma once
// Text encodings of XML parts. UTF-8 is the fast path; any other encoding,
// chosen by a byte-order mark or the XML declaration and resolved through
// the WHATWG label table, is converted to UTF-8 once, before reading.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace platform::xml {

// The canonical WHATWG name for a label (ASCII case-insensitive, surrounding
// ASCII white space ignored), or none for an unknown label.
std::optional<std::string_view> resolve_encoding_label(std::string_view label);

struct DetectedEncoding {
    std::string_view name;   // canonical WHATWG name, "UTF-8" by default
    std::size_t bom_length;  // bytes of byte-order mark at the start
};

// A byte-order mark wins; otherwise the encoding named by the XML
// declaration; otherwise UTF-8. An unknown declared label is reported as
// none so the caller can refuse the part.
std::optional<DetectedEncoding> detect_xml_encoding(std::string_view bytes);

// Converts bytes in the named encoding (a canonical WHATWG name) to UTF-8.
// Fails on bytes the encoding cannot decode.
std::expected<std::string, std::string> decode_to_utf8(std::string_view bytes,
                                                       std::string_view encoding);

// An XML text as UTF-8, for a writer that edits it: a text whose encoding is
// UTF-8 comes back byte for byte (byte-order mark and any malformed sequence
// included); any other is decoded, loses its byte-order mark, and its
// declaration's encoding label becomes "UTF-8", so the text says what it now
// is. Fails as `decode_to_utf8` does, or on an unknown declared label.
std::expected<std::string, std::string> xml_text_as_utf8(std::string_view bytes);

}  // namespace platform::xml
