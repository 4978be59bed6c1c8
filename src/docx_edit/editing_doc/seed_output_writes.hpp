#pragma once
// A seeding's output written into an empty editing document: one story per
// seeded story, each story's write list written piece by piece as it is
// built, all in one transaction, and the measured places made sticky.

#include <set>
#include <string>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/seed/seed_document.hpp"
#include "platform/core/expected.hpp"

namespace docx_edit {

// Fails with the text of the failing step, the one building every list
// before writing any would give; the document may then hold part of the
// writes and is to be dropped. Returns the font names the stories mention.
std::expected<std::set<std::string>, std::string> write_seed_output(EditingDoc& doc,
                                                                    seed::SeedOutput& output);

}  // namespace docx_edit
