#pragma once
// The paragraph IDs that named package parts already use, so the
// paragraph-ID allocator never hands them out again: the comment extension
// parts by name, and the parts the seeded stories came from.

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "docx_edit/seed/seed_package.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_edit::seed {

// Part after part, in the order of the names, each part's IDs ascending:
// the entry named so regardless of ASCII case (the first in archive order).
class UsedParaIds {
  public:
    UsedParaIds(std::vector<std::string> names, std::span<const docx_parse::PackageEntry> entries);
    std::optional<std::uint32_t> next();

  private:
    std::vector<std::string> names_;
    std::span<const docx_parse::PackageEntry> entries_;
    std::size_t next_name_ = 0;
    std::set<std::uint32_t> current_;
};

// Every ID used by word/commentsExtended.xml, word/commentsIds.xml, the
// seeded stories' parts and the notes and comments parts, ascending, each
// once.
std::vector<std::uint32_t> package_paragraph_ids(std::span<const docx_parse::PackageEntry> entries,
                                                 const SeedPackage& package);
// The same, given the seeded stories' parts as story_parts_of names them.
std::vector<std::uint32_t> package_paragraph_ids(std::span<const docx_parse::PackageEntry> entries,
                                                 std::span<const std::string> story_parts);

// The parts the seeded stories came from: the main document part, then
// each story's part.
std::vector<std::string> story_parts_of(const SeedPackage& package);

}  // namespace docx_edit::seed
