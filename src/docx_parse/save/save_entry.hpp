#pragma once
// The one way into the package save: the opened document is copied, the
// paragraph IDs the package had are put back into the copy wherever the
// open renamed them and nothing has edited them since, and the copy is
// written over the opened package's parts.

#include <expected>
#include <string>
#include <string_view>

#include "docx_parse/package/para_id_renames.hpp"
#include "docx_parse/package/parsed_document.hpp"
#include "docx_parse/save/save_input.hpp"
#include "docx_parse/xml/read_error.hpp"

namespace docx_parse::save {

// The document is only read. `seed_text` is the SHA-256 of the opened bytes
// in hexadecimal.
SaveInput build_save_input(const ParsedDocument& parsed, const ParaIdRenameMap& renames,
                           std::string_view seed_text, const SaveOptions& options);

// The saved package's bytes, or the first failure of the save, unchanged.
std::expected<std::string, DocxReadError> prepare_save(const ParsedDocument& parsed,
                                                       const ParaIdRenameMap& renames,
                                                       std::string_view seed_text,
                                                       const SaveOptions& options);

}  // namespace docx_parse::save
