/*
 * Seeds content that is no story of the editing document into the pooled temporary document for
 * the current nesting level, and hands back that document with a source view of its seeded
 * positions. Both public overloads wrap their blocks in a seed::BlockSource and share one routine.
 * That routine seeds the blocks, creates the stories, builds and writes their records, and
 * resolves positions against the written stories. It then gathers block order, run items and table
 * grids. A level's document is reused by every later call at that level, so each call needs a
 * story name new to it.
 */
#include "docx_edit/export_walk/temporary_documents.hpp"

#include <set>

#include "docx_edit/export_walk/walk_state.hpp"
#include "docx_edit/seed/block_seeding.hpp"
#include "docx_edit/seed/story_positions.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "docx_edit/source/seeded_positions.hpp"

namespace docx_edit::walk {

namespace {

std::expected<TemporaryDocument, std::string> seed_temporary_document(WalkState& state,
                                                                      const std::string& story,
                                                                      seed::BlockSource& blocks) {
    // Grows the pool until index temporary_level exists; at level 2 an empty pool gains three
    // documents, and documents already there are kept.
    while (state.temporary_documents.size() <= state.temporary_level)
        state.temporary_documents.push_back(std::make_shared<EditingDoc>());
    std::shared_ptr<EditingDoc> doc = state.temporary_documents[state.temporary_level];

    const SourceSnapshot* snapshot = state.snapshot();
    // Without a snapshot the blocks are seeded under a default style context.
    seed::SeedSession session(snapshot ? snapshot->styles : seed::StyleContext{});
    seed::seed_blocks(session, story, blocks, seed::SeedFlags{});

    std::vector<std::string> names;
    for (const seed::SeedStory& seeded : session.stories) names.push_back(seeded.name);
    // The stories are created before any record is built; if creation fails, its message is
    // returned and nothing is written.
    if (auto created = doc->create_stories(names); !created)
        return std::unexpected(created.error().message());
    std::vector<seed::StoryWrites> writes;
    for (seed::SeedStory& seeded : session.stories) {
        auto built = seed::build_story_writes(std::move(seeded));
        if (!built) return std::unexpected(std::move(built.error()));
        writes.push_back(std::move(*built));
    }
    // The seeded stories were moved from into the writes; only the session's context is read after
    // this point.
    session.stories.clear();
    if (auto written = doc->write_seeded_records(std::move(writes), EditOrigin::Local); !written)
        return std::unexpected(written.error().message());
    // Resolved only after the write, so positions refer to the stories as written.
    seed::resolve_story_positions(session.context, doc->stories());

    auto source = std::make_shared<TemporarySource>();
    source->block_order = source::source_block_order(session, session.context);
    source->run_items = source::run_items(session.context);
    source->table_grids = session.context.table_layouts;
    return TemporaryDocument{std::move(doc), std::move(source)};
}

}  // namespace

std::expected<TemporaryDocument, std::string> seed_temporary_document(
    WalkState& state, const std::string& story, std::span<const platform::json::Value> blocks) {
    seed::BlockSource source(blocks);
    return seed_temporary_document(state, story, source);
}

std::expected<TemporaryDocument, std::string> seed_temporary_document(
    WalkState& state, const std::string& story, std::span<const docx_parse::BlockContent> blocks) {
    // The temporary document keeps no font names.
    std::set<std::string> fonts;
    seed::BlockSource source(blocks, fonts);
    return seed_temporary_document(state, story, source);
}

}  // namespace docx_edit::walk
