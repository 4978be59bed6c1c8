/*
 * Builds a story part's block-reading context by copying the package-wide pointers and services
 * from the ReadingContext and adding the part's name and relationships. Only the pointers are
 * copied, so the budget, seed and tallies they point to advance across every story.
 */
#include "docx_parse/stories/reading_context.hpp"

namespace docx_parse {

StoryContext story_context(const ReadingContext& context, std::string_view part_name,
                           const RelationshipMap* relationships, bool with_numbering) {
    StoryContext story;
    story.blocks.budget = context.budget;
    story.blocks.seed = context.seed;
    story.blocks.partName = part_name;
    story.blocks.theme = context.theme;
    story.blocks.relationships = relationships;
    story.blocks.numbering = with_numbering ? context.numbering : nullptr;
    story.blocks.drawings = context.drawings;
    story.blocks.lists = context.lists;
    story.blocks.formatting_share = context.formatting_share;
    story.blocks.para_ids = context.para_ids;
    story.blocks.read_section_properties = context.read_section_properties;
    story.relationships = relationships;
    return story;
}

}  // namespace docx_parse
