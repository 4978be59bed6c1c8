#pragma once
// A DOCX package written from a save input over the parts of the package
// that was opened: every source part keeps its position, with new bytes
// where the model owns the part, and parts the save adds follow them.

#include <expected>
#include <span>
#include <string>

#include "docx_parse/save/save_input.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_parse::save {

// The archive bytes, or the first failing step's error unchanged. The
// entries are only read.
std::expected<std::string, DocxReadError> save_package(SaveInput input,
                                                       std::span<const PackageEntry> entries);

}  // namespace docx_parse::save
