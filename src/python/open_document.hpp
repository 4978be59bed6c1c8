#pragma once
// The open core shared by Document.open and Document.open_path: the whole
// file read, and the package read into a new Document's record. Both run
// with the interpreter lock released.

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "docx_edit/errors/engine_error.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "python/document_record.hpp"

namespace tdx_python {

// Why a file could not be read: the system's error number where there is
// one, and the text an OSError shows.
struct FileReadError {
    std::optional<int> error_number;
    std::string text;
};

// `path` is in the file-system encoding. Only regular files are read, and
// one larger than any package the reader accepts is refused by its size
// before a byte is read.
std::expected<std::string, FileReadError> read_whole_file(const std::string& path);

// Reads the package, gives repeated paragraph IDs fresh ones and digests
// the input; the caller holds no interpreter lock.
std::expected<std::unique_ptr<DocumentRecord>, docx_edit::EngineError> open_document(
    const std::string& input, const docx_parse::ParseLimits& limits);

}  // namespace tdx_python
