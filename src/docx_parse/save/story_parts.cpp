/*
 * Groups the save's stories by the part that holds them, for the relationship passes. Each notes
 * kind maps to a fixed part and relationships part, with separators listed before notes. Headers
 * and footers are kept only when their relationship passes is_story_relationship for the matching
 * type. The returned structs point into the SaveInput, so they hold only while its vectors are not
 * resized.
 */
#include "docx_parse/save/story_parts.hpp"

#include "docx_parse/save/rels_document.hpp"

namespace docx_parse::save {

std::array<NotesStory, 2> notes_stories(SaveInput& input) {
    return {{
        {"word/footnotes.xml",
         "word/_rels/footnotes.xml.rels",
         {&input.footnote_separators, &input.footnotes}},
        {"word/endnotes.xml",
         "word/_rels/endnotes.xml.rels",
         {&input.endnote_separators, &input.endnotes}},
    }};
}

bool is_story_relationship(const Relationship* relationship, const RelationshipType& type) {
    // A missing relationship, a wrong type, an empty target or an external target each exclude the
    // entry.
    return relationship != nullptr && relationship->type == type && !relationship->target.empty() &&
           relationship->target_mode != TargetMode::External;
}

std::vector<HeaderFooterStory> header_footer_stories(SaveInput& input,
                                                     const RelationshipMap& relationships) {
    std::vector<HeaderFooterStory> stories;
    // Entries whose relId finds no relationship, or a failing one, are dropped; the rest keep list
    // order.
    auto add = [&](std::vector<HeaderFooterEntry>& entries, const RelationshipType& type) {
        for (HeaderFooterEntry& entry : entries) {
            const Relationship* relationship = relationships.find(entry.relId);
            if (is_story_relationship(relationship, type))
                stories.push_back({&entry, relationship});
        }
    };
    add(input.headers, HEADER_RELATIONSHIP_TYPE);
    add(input.footers, FOOTER_RELATIONSHIP_TYPE);
    return stories;
}

serializer::CheckResult check_header_footer_rels_paths(SaveInput& input,
                                                       const serializer::PartStore& store,
                                                       const RelationshipMap& relationships) {
    // Returns the first path error without touching any part, matching the failure a media pass
    // would give.
    for (HeaderFooterStory story : header_footer_stories(input, relationships))
        if (auto path = story_rels_path(store.main_part_name(), story.relationship->target); !path)
            return std::unexpected(std::move(path).error());
    return {};
}

}  // namespace docx_parse::save
