#pragma once
// The package side of a read: the main document part and exactly the
// entries the source scans read (the main part, the notes and comments
// parts, the header and footer parts of the main part's relationships, and
// the relationships part of each), never media or other bytes. The entries
// are borrowed from the opened package, which outlives every read of it:
// a read holds the document's parts for its whole length, so copying them
// would only raise its peak.

#include <span>
#include <string>
#include <vector>

#include "docx_parse/xml/zip_container.hpp"

namespace docx_edit::source {

struct SourceIndex {
    std::string main_part;
    std::vector<const docx_parse::PackageEntry*> parts;  // archive order and names

    // Never fails: what cannot be read only shrinks the kept set. The
    // index points into `entries`, which must outlive it.
    static SourceIndex build(std::span<const docx_parse::PackageEntry> entries);
};

// The first entry named `path` ignoring ASCII case.
const docx_parse::PackageEntry* find_entry(std::span<const docx_parse::PackageEntry> entries,
                                           std::string_view path);
const docx_parse::PackageEntry* find_entry(std::span<const docx_parse::PackageEntry* const> parts,
                                           std::string_view path);

}  // namespace docx_edit::source
