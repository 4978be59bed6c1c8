#include "docx_edit/editing_doc/seed_output_writes.hpp"

#include "docx_edit/editing_doc/raw_edits.hpp"
#include "docx_edit/seed/story_positions.hpp"
#include "docx_edit/seed/story_writes.hpp"

namespace docx_edit {

namespace {

// Writes a piece holds: enough for the piece to be worth its setup, few
// enough that a piece and what it frees stay in the cache.
constexpr std::size_t PIECE_WRITES = 512;
// Items the complete stories hold before they are written: few enough to
// stay in the cache, enough that the seeding's data and the document's take
// turns in it seldom.
constexpr std::size_t BATCH_ITEMS = 512;

}  // namespace

SeedOutputWriter::SeedOutputWriter(EditingDoc& doc, std::size_t stories) : doc_(doc) {
    doc.reserve_stories(stories);
    texts_.reserve(stories);
    txn_.emplace(doc.transact(EditOrigin::Local));
}

void SeedOutputWriter::fail_at(std::size_t story,
                               std::optional<std::pair<std::size_t, std::string>>& first,
                               std::string message) {
    if (!first || story < first->first) first.emplace(story, std::move(message));
}

void SeedOutputWriter::seeded(seed::SeedSession& session, std::size_t index) {
    to_write_.push_back(index);
    held_items_ += session.stories[index].items.size();
    if (held_items_ >= BATCH_ITEMS) write_batch(session.stories);
}

void SeedOutputWriter::write_batch(std::vector<seed::SeedStory>& stories) {
    // A story that could not be created fails the whole build first.
    for (std::size_t i = texts_.size(); i < stories.size() && !uncreated_; ++i) {
        auto text = doc_.create_story_text(*txn_, stories[i].name);
        if (text)
            texts_.push_back(*text);
        else
            uncreated_ = text.error().message();
    }
    for (std::size_t index : to_write_)
        if (!uncreated_) write_story(stories[index], index);
    to_write_.clear();
    held_items_ = 0;
}

void SeedOutputWriter::write_story(seed::SeedStory& story, std::size_t index) {
    const platform::crdt::TextRef& text = texts_[index];
    bool story_failed = false;
    const seed::StoryWritesSink write_piece = [&](seed::StoryWrites& piece) {
        if (refused_) return;
        if (auto checked = check_seeded_writes(piece.writes); !checked) {
            refused_ = checked.error().message();
            return;
        }
        if (story_failed) return;
        if (auto written = apply_raw_edits(doc_, *txn_, story.name, text, piece.writes);
            !written) {
            story_failed = true;
            fail_at(index, failed_, written.error().message());
        }
    };
    auto built = seed::take_story_writes(story, write_piece, PIECE_WRITES);
    if (!built) {
        fail_at(index, unbuildable_, std::move(built.error()));
        return;
    }
    fonts_.merge(*built);
}

std::expected<std::set<std::string>, std::string> SeedOutputWriter::finish(
    seed::SeedOutput& output) {
    write_batch(output.session.stories);
    txn_.reset();
    output.session.stories.clear();
    if (uncreated_) return std::unexpected(std::move(*uncreated_));
    if (unbuildable_) return std::unexpected(std::move(unbuildable_->second));
    if (refused_) return std::unexpected(std::move(*refused_));
    if (failed_) return std::unexpected(std::move(failed_->second));
    doc_.discard_identity_index();
    seed::resolve_story_positions(output.package.seeded_context, doc_.stories());
    std::set<std::string> fonts = std::move(output.known_fonts);
    fonts.merge(fonts_);
    return fonts;
}

std::expected<std::set<std::string>, std::string> write_seed_output(EditingDoc& doc,
                                                                    seed::SeedOutput& output) {
    SeedOutputWriter writer(doc, output.session.stories.size());
    for (std::size_t i = 0; i < output.session.stories.size(); ++i)
        writer.seeded(output.session, i);
    return writer.finish(output);
}

}  // namespace docx_edit
