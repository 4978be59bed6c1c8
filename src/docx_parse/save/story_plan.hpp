#pragma once
// Before any part is written, the save decides which stories it writes
// from the model and drops the comment references that would repeat: a
// reference goes when its comment's range end, or an earlier reference to
// it, is already written. Range marks are never removed.

#include <cstddef>
#include <span>
#include <string>
#include <unordered_set>

#include "docx_parse/save/identity_stamping.hpp"
#include "docx_parse/save/save_input.hpp"
#include "docx_parse/save/story_survey.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

// What a save writes besides whole stories. Without any of these the body
// is written from the model, a header or footer when its relationship names
// a part the save writes, and a note unless it is kept as written.
struct StoryPlanScope {
    // Parts whose stamped bytes are written instead of their story.
    const StampedParts* stamped = nullptr;
    // A changed-paragraph save: of the body only these paragraphs are
    // written, and the notes are kept.
    const std::unordered_set<std::string>* changed_ids = nullptr;
    // A source-paragraph save: only these top-level body blocks are
    // written; every other story is kept.
    const std::unordered_set<std::size_t>* addressed_blocks = nullptr;
    // What a walk over the stories found already, if one was made.
    const StorySurvey* survey = nullptr;
};

// Whether the paragraph itself holds the end of a comment's range.
bool paragraph_has_comment_range_end(const Paragraph& paragraph);

// Cannot fail.
void plan_story_comment_marks(SaveInput& input, const RelationshipMap& relationships,
                              const serializer::PartStore& store, const StoryPlanScope& scope = {});

std::unordered_set<std::string> changed_paragraph_id_set(std::span<const std::string> ids);

}  // namespace docx_parse::save
