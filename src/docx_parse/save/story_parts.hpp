#pragma once
// The stories of a save grouped by the part that holds them, as the
// relationship passes visit them: the notes of a kind share one part
// (separators first), and a header or footer counts only when its main-part
// relationship has the matching type and an internal, non-empty target.

#include <array>
#include <string_view>
#include <vector>

#include "docx_parse/save/save_input.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

struct NotesStory {
    std::string_view part_name;
    std::string_view rels_name;
    std::array<std::vector<Note>*, 2> lists;  // separators, then notes
};

std::array<NotesStory, 2> notes_stories(SaveInput& input);

struct HeaderFooterStory {
    HeaderFooterEntry* entry;
    const Relationship* relationship;
};

// Whether an entry's relationship names a part the save writes.
bool is_story_relationship(const Relationship* relationship, const RelationshipType& type);

// Headers, then footers, in list order.
std::vector<HeaderFooterStory> header_footer_stories(SaveInput& input,
                                                     const RelationshipMap& relationships);

// Fails as a pass over the stories does where a header's or footer's
// target names no part whose relationships part it could look up.
serializer::CheckResult check_header_footer_rels_paths(SaveInput& input,
                                                       const serializer::PartStore& store,
                                                       const RelationshipMap& relationships);

}  // namespace docx_parse::save
