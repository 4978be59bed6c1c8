#pragma once
// Story assignments give paragraphs of stored stories the IDs a caller
// chose: each story whose part has assignments is rebuilt through the
// model's JSON form with its paragraphs (and those inside its kept markup)
// renumbered, and replaces the stored one.

#include <vector>

#include "docx_parse/save/save_input.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

// In order: the body (its comments set aside and put back), the comments,
// each header and footer whose relationship resolves to a part with
// assignments, the footnotes with their separators, the endnotes with
// theirs. The first failure ends the save.
serializer::CheckResult rebuild_stored_stories(
    SaveInput& input, const std::vector<StoryParagraphIdAssignment>& assignments,
    const serializer::PartStore& store, const RelationshipMap& relationships);

}  // namespace docx_parse::save
