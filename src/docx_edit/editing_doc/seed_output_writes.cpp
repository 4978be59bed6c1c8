#include "docx_edit/editing_doc/seed_output_writes.hpp"

#include "docx_edit/seed/story_positions.hpp"
#include "docx_edit/seed/story_writes.hpp"

namespace docx_edit {

std::expected<std::set<std::string>, std::string> write_seed_output(EditingDoc& doc,
                                                                    seed::SeedOutput& output) {
    std::vector<std::string> names;
    names.reserve(output.session.stories.size());
    for (const seed::SeedStory& story : output.session.stories) names.push_back(story.name);
    if (auto created = doc.create_stories(names); !created)
        return std::unexpected(created.error().message());

    std::vector<seed::StoryWrites> writes;
    writes.reserve(output.session.stories.size());
    std::set<std::string> fonts = output.known_fonts;
    for (seed::SeedStory& story : output.session.stories) {
        auto built = seed::build_story_writes(std::move(story));
        if (!built) return std::unexpected(std::move(built.error()));
        fonts.merge(built->fonts);
        writes.push_back(std::move(*built));
    }
    output.session.stories.clear();
    if (auto written = doc.write_seeded_records(std::move(writes), EditOrigin::Local); !written)
        return std::unexpected(written.error().message());
    seed::resolve_story_positions(output.package.seeded_context, doc.stories());
    return fonts;
}

}  // namespace docx_edit
