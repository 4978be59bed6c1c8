#pragma once
// A seeding's output written into an empty editing document: one story per
// seeded story, each story's write list written piece by piece as it is
// built, all in one transaction, and the measured places made sticky.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/seed/seed_document.hpp"
#include "platform/core/expected.hpp"

namespace docx_edit {

// Writes the stories as the seeding hands them over, a batch at a time: once
// the complete stories not yet written hold enough items, the stories started
// so far are created (in their order) and the complete ones written (in the
// order they completed), while their items are still in the cache; their
// items are freed then. Seeding and writing each run long enough to keep
// their own data in the cache. Only top-level stories anchor comments, and
// each completes before the next starts, so the comments are written in the
// order of the stories. Stories are otherwise independent of each other, so
// the failure reported is the one writing the stories one after the other
// gives: a story that cannot be created, then the first list (in story
// order) that cannot be built, then any refused control content, then the
// first failed write.
class SeedOutputWriter final : public seed::SeededStories {
  public:
    // Room is made for about `stories` stories.
    SeedOutputWriter(EditingDoc& doc, std::size_t stories);

    void seeded(seed::SeedSession& session, std::size_t index) override;

    // Ends the writing once the seeding is done. Fails with the text of the
    // failing step; the document may then hold part of the writes and is to
    // be dropped. Returns the font names the stories mention.
    std::expected<std::set<std::string>, std::string> finish(seed::SeedOutput& output);

  private:
    void write_batch(std::vector<seed::SeedStory>& stories);
    void write_story(seed::SeedStory& story, std::size_t index);
    static void fail_at(std::size_t story,
                        std::optional<std::pair<std::size_t, std::string>>& first,
                        std::string message);

    EditingDoc& doc_;
    std::optional<platform::crdt::Transaction> txn_;
    // Each created story's text, by its index among the stories.
    std::vector<platform::crdt::TextRef> texts_;
    // The complete stories not yet written, and how many items they hold.
    std::vector<std::size_t> to_write_;
    std::size_t held_items_ = 0;
    std::set<std::string> fonts_;
    std::optional<std::string> uncreated_;
    std::optional<std::pair<std::size_t, std::string>> unbuildable_;
    std::optional<std::string> refused_;
    std::optional<std::pair<std::size_t, std::string>> failed_;
};

// The same for an output seeded whole: every story created, then each
// written in order.
std::expected<std::set<std::string>, std::string> write_seed_output(EditingDoc& doc,
                                                                    seed::SeedOutput& output);

}  // namespace docx_edit
