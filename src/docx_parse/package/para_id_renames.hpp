#pragma once
// Fresh IDs for body paragraphs whose w14:paraId repeats an earlier one, so
// that every paragraph the engine shows and edits has its own ID, and the
// map that lets a save write the IDs the package had back.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_parse {

struct ParaIdRename {
    std::string fresh_id;  // eight upper-case hex digits
    std::string read_id;   // as the package had it
    bool operator==(const ParaIdRename&) const = default;
};

// Keyed by the paragraph's ordinal among the body's paragraphs in document
// order: table cells and block content controls counted in place,
// preserved markup not at all.
using ParaIdRenameMap = std::map<std::uint64_t, ParaIdRename>;

// Gives each body paragraph marked as repeating an ID a fresh one, derived
// from its ordinal and outside every ID the package's XML parts use, and
// records the replaced ID. A paragraph for which no ID can be derived keeps
// its ID and its mark.
void assign_fresh_para_ids(std::vector<BlockContent>& blocks, std::span<const PackageEntry> entries,
                           ParaIdRenameMap& renames);

// Puts the read IDs back into a copy of the body that is about to be
// written, for each paragraph that still carries its fresh ID.
void restore_original_para_ids(std::vector<BlockContent>& blocks, const ParaIdRenameMap& renames);

}  // namespace docx_parse
