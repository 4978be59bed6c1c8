#pragma once
// The package side of a read: the main document part and a copy of exactly
// the entries the source scans read (the main part, the notes and comments
// parts, the header and footer parts of the main part's relationships, and
// the relationships part of each), never media or other bytes.

#include <span>
#include <string>
#include <vector>

#include "docx_parse/xml/zip_container.hpp"

namespace docx_edit::source {

struct SourceIndex {
    std::string main_part;
    std::vector<docx_parse::PackageEntry> parts;  // archive order and names

    // Never fails: what cannot be read only shrinks the kept set.
    static SourceIndex build(std::vector<docx_parse::PackageEntry> entries);
};

// The first entry named `path` ignoring ASCII case.
const docx_parse::PackageEntry* find_entry(std::span<const docx_parse::PackageEntry> entries,
                                           std::string_view path);

}  // namespace docx_edit::source
