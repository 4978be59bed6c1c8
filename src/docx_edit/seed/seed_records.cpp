/*
 * Keeps a story's items in chunks of CHUNK, so appending never moves earlier items and an item's
 * index stays fixed. Leading chunks that are spent can be freed, and the story's UTF-16 length is
 * summed as items arrive.
 */
#include "docx_edit/seed/seed_records.hpp"

#include "docx_edit/seed/seed_numbers.hpp"
#include "platform/core/saturating.hpp"

namespace docx_edit::seed {

StoryItems::StoryItems(SeedItems items) {
    for (SeedItem& item : items) push_back(std::move(item));
}

void StoryItems::push_back(SeedItem item) {
    if (chunks_.empty() || chunks_.back().size() == CHUNK) {
        // Past the first chunk the story is long: later chunks take their
        // whole room at once.
        const bool long_story = !chunks_.empty();
        chunks_.emplace_back();
        if (long_story) chunks_.back().reserve(CHUNK);
    }
    chunks_.back().push_back(std::move(item));
    ++size_;
}

void StoryItems::release_before(std::size_t end) {
    // Only whole chunks below end / CHUNK are freed. With CHUNK 1024, release_before(2500) frees
    // chunks 0 and 1 and keeps chunk 2, which still holds items 2048 to 2499.
    for (; released_ < end / CHUNK && released_ < chunks_.size(); ++released_)
        SeedItems().swap(chunks_[released_]);
}

void StoryItems::clear() {
    std::vector<SeedItems>().swap(chunks_);
    size_ = 0;
    released_ = 0;
}

std::uint32_t SeedStory::utf16_length() {
    // Resumes at counted_items_, so each item's length is added once.
    for (; counted_items_ < items.size(); ++counted_items_)
        counted_length_ =
            platform::saturating_add<std::uint32_t>(counted_length_, items[counted_items_].length);
    return counted_length_;
}

}  // namespace docx_edit::seed
