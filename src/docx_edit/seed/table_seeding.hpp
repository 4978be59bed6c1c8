#pragma once
// A table block seeded as one "table" record of its story, with one
// sub-story per kept cell.

#include <cstdint>

#include "docx_edit/seed/block_walk.hpp"

namespace docx_edit::seed {

void seed_table(SeedSession& session, BlockWalk& walk, std::size_t index, const JsonValue& table,
                std::uint64_t table_number);

}  // namespace docx_edit::seed
