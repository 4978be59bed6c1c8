#pragma once
// What the walk needs of a seeding to place content the story text does
// not hold: each story's blocks in source order (paragraph ids, table and
// control keys, and the element names of raw blocks the model keeps
// unrepresented), and the run-level items with their sticky positions.

#include <map>
#include <string>
#include <vector>

#include "docx_edit/seed/seed_context.hpp"
#include "docx_edit/seed/seed_session.hpp"
#include "docx_edit/source/source_snapshot.hpp"

namespace docx_edit::source {

// Only stories that hold raw blocks are listed: elsewhere nothing waits.
std::map<std::string, std::vector<SourceBlock>, std::less<>> source_block_order(
    const seed::SeedSession& session, const seed::SeedContext& context);

// The context's anchors grouped by story, in order; positions must have
// been made sticky first.
std::map<std::string, std::vector<RunItemSource>, std::less<>> run_items(
    const seed::SeedContext& context);

}  // namespace docx_edit::source
