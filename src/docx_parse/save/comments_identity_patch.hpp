#pragma once
// A save given paragraph IDs for the comments part keeps the package's
// comments parts and only renames paragraph IDs in them: in the comments
// part by paragraph ordinal, and in the two companion parts wherever they
// refer to a renamed ID. When that cannot be done safely the comments parts
// are written anew instead.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "docx_parse/serializer/part_store.hpp"

namespace docx_parse::save {

// The parts to store (comments first), or nothing to regenerate them.
std::optional<std::vector<std::pair<std::string, std::string>>> patch_comments_part_ids(
    const serializer::PartStore& store,
    const std::vector<std::pair<std::uint32_t, std::string>>& assignments);

}  // namespace docx_parse::save
