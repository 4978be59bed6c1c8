#include "docx_edit/editing_doc/seed_output_writes.hpp"

#include <optional>

#include "docx_edit/editing_doc/raw_edits.hpp"
#include "docx_edit/seed/story_positions.hpp"
#include "docx_edit/seed/story_writes.hpp"

namespace docx_edit {

namespace {

// Writes a piece holds: enough for the piece to be worth a story lookup,
// few enough that a piece and what it frees stay in the cache.
constexpr std::size_t PIECE_WRITES = 512;

}  // namespace

std::expected<std::set<std::string>, std::string> write_seed_output(EditingDoc& doc,
                                                                    seed::SeedOutput& output) {
    std::vector<std::string> names;
    names.reserve(output.session.stories.size());
    for (const seed::SeedStory& story : output.session.stories) names.push_back(story.name);
    auto created = doc.create_story_texts(names);
    if (!created) return std::unexpected(created.error().message());
    const std::vector<platform::crdt::TextRef>& texts = *created;

    // Each piece of a write list is written as soon as it is built. The
    // failure reported is the one the whole lists would give: any list that
    // cannot be built, then any refused control content, then the first
    // write that fails; after a refusal or failure nothing more is written.
    std::set<std::string> fonts = output.known_fonts;
    std::optional<EditOpError> refused;
    std::optional<EditOpError> failed;
    {
        auto txn = doc.transact(EditOrigin::Local);
        // The story being built, with its text as created: looking each of a
        // great many cell stories up again by name costs a cache miss apiece.
        std::size_t current = 0;
        const seed::StoryWritesSink write_piece = [&](seed::StoryWrites& piece) {
            if (refused) return;
            if (auto checked = check_seeded_writes(piece.writes); !checked) {
                refused = std::move(checked.error());
                return;
            }
            if (failed) return;
            auto written = piece.story == names[current]
                               ? apply_raw_edits(doc, txn, piece.story, texts[current], piece.writes)
                               : apply_raw_edits(doc, txn, piece.story, piece.writes);
            if (!written) failed = std::move(written.error());
        };
        for (; current < output.session.stories.size(); ++current) {
            seed::SeedStory& story = output.session.stories[current];
            auto built = seed::build_story_writes(std::move(story), write_piece, PIECE_WRITES);
            if (!built) return std::unexpected(std::move(built.error()));
            fonts.merge(built->fonts);
        }
    }
    output.session.stories.clear();
    if (refused) return std::unexpected(refused->message());
    if (failed) return std::unexpected(failed->message());
    doc.discard_identity_index();
    seed::resolve_story_positions(output.package.seeded_context, doc.stories());
    return fonts;
}

}  // namespace docx_edit
