#pragma once
// The package as a list of named entries with their inflated bytes, read
// once under the entry-count, total-size and path caps.

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "docx_parse/xml/entry_bytes.hpp"
#include "docx_parse/xml/read_error.hpp"

namespace docx_parse {

struct PackageEntry {
    std::string name;  // exactly as stored in the archive, not normalised
    EntryBytes data;   // inflated bytes
};

// Entries in central-directory order, directory entries left out.
// With `streams`, each entry's Deflate stream as the input stores it is
// recorded there too (empty where none was read whole), in entry order: views
// into `input`, for EntryBytes::keep_deflated.
std::expected<std::vector<PackageEntry>, DocxReadError> read_zip_container(
    std::span<const std::byte> input,
    std::vector<std::span<const std::byte>>* streams = nullptr);
std::expected<std::vector<PackageEntry>, DocxReadError> read_zip_container(
    std::string_view input, std::vector<std::span<const std::byte>>* streams = nullptr);

}  // namespace docx_parse
