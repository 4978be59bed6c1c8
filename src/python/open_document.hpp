#pragma once
// The open core shared by Document.open and Document.open_path: the package
// read into a new Document's record, run with the interpreter lock released.

#include <expected>
#include <memory>
#include <string_view>

#include "docx_edit/errors/engine_error.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "python/document_record.hpp"

namespace tdx_python {

// Reads the package, gives repeated paragraph IDs fresh ones and digests
// the input; the caller holds no interpreter lock.
std::expected<std::unique_ptr<DocumentRecord>, docx_edit::EngineError> open_document(
    std::string_view input, const docx_parse::ParseLimits& limits);

}  // namespace tdx_python
