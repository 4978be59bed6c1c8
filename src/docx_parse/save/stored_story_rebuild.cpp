#include "docx_parse/save/stored_story_rebuild.hpp"

#include <cstdint>
#include <map>
#include <string>

#include "docx_parse/save/identity_stamping.hpp"
#include "docx_parse/save/story_parts.hpp"

namespace docx_parse::save {

namespace {

using IdsByOrdinal = std::map<std::uint32_t, std::string>;
using serializer::CheckResult;

// The rebuild goes through the model's JSON readers of stories, which the
// engine does not have yet: a save given story assignments refuses rather
// than write the stories without the IDs it was asked for.
CheckResult rebuild_through_json(const IdsByOrdinal&) {
    return std::unexpected(
        serializer::save_error("stored stories cannot be rebuilt with paragraph IDs yet"));
}

}  // namespace

CheckResult rebuild_stored_stories(SaveInput& input,
                                   const std::vector<StoryParagraphIdAssignment>& assignments,
                                   const serializer::PartStore& store,
                                   const RelationshipMap& relationships) {
    if (assignments.empty()) return {};
    std::map<std::string, IdsByOrdinal, std::less<>> groups;
    for (const StoryParagraphIdAssignment& assignment : assignments)
        groups[std::string(store.alias(assignment.part_name))].insert_or_assign(
            assignment.ordinal, assignment.paragraph_id);
    auto group = [&](std::string_view part) -> const IdsByOrdinal* {
        auto found = groups.find(store.alias(part));
        return found == groups.end() ? nullptr : &found->second;
    };

    if (const IdsByOrdinal* ids = group(store.main_part_name()))
        TDX_TRY_VOID(rebuild_through_json(*ids));
    if (const IdsByOrdinal* ids = group(COMMENTS_PART); ids && input.document.comments)
        TDX_TRY_VOID(rebuild_through_json(*ids));
    for (HeaderFooterStory story : header_footer_stories(input, relationships)) {
        auto part = resolve_part_target(store.main_part_name(), story.relationship->target);
        if (!part) continue;
        if (const IdsByOrdinal* ids = group(*part)) TDX_TRY_VOID(rebuild_through_json(*ids));
    }
    for (NotesStory notes : notes_stories(input))
        if (const IdsByOrdinal* ids = group(notes.part_name))
            TDX_TRY_VOID(rebuild_through_json(*ids));
    return {};
}

}  // namespace docx_parse::save
