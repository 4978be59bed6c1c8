#pragma once
// The package as a list of named entries with their inflated bytes, read
// once under the entry-count, total-size and path caps.

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "docx_parse/xml/read_error.hpp"

namespace docx_parse {

struct PackageEntry {
    std::string name;  // exactly as stored in the archive, not normalised
    std::string data;  // inflated bytes
};

// Entries in central-directory order, directory entries left out.
std::expected<std::vector<PackageEntry>, DocxReadError> read_zip_container(
    std::span<const std::byte> input);
std::expected<std::vector<PackageEntry>, DocxReadError> read_zip_container(std::string_view input);

}  // namespace docx_parse
