#pragma once
// The records of a seeding pass: seeded stories with their items and
// comment ranges, where each story comes from, and the paragraph identity
// the seed hands to the editing document.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "docx_edit/seed/seed_item.hpp"

namespace docx_edit::seed {

enum class StoryKind : std::uint8_t {
    Body = 0,
    Header = 1,
    Footer = 2,
    Footnote = 3,
    Endnote = 4,
    Comment = 5
};

// Where a story stands in its package part, step by step from the top.
namespace path_step {
struct Body {
    friend bool operator==(const Body&, const Body&) = default;
};
struct Note {
    std::string note_id;
    std::string kind;  // "footnote" or "endnote"
    friend bool operator==(const Note&, const Note&) = default;
};
struct Comment {
    std::string comment_id;
    friend bool operator==(const Comment&, const Comment&) = default;
};
// A block's index in its story.
struct Block {
    std::uint32_t index = 0;
    friend bool operator==(const Block&, const Block&) = default;
};
// The content of the control at the preceding block index.
struct ContentControl {
    friend bool operator==(const ContentControl&, const ContentControl&) = default;
};
struct Row {
    std::uint32_t index = 0;
    friend bool operator==(const Row&, const Row&) = default;
};
// The cell's index in its row's "cells" array.
struct Cell {
    std::uint32_t index = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};
}  // namespace path_step

using PathStep =
    std::variant<path_step::Body, path_step::Note, path_step::Comment, path_step::Block,
                 path_step::ContentControl, path_step::Row, path_step::Cell>;
using StoryPath = std::vector<PathStep>;

// The UTF-16 ranges covered by the items of one comment.
struct ItemRange {
    std::string comment_id;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    friend bool operator==(const ItemRange&, const ItemRange&) = default;
};

// A story's items, in chunks of up to CHUNK: the body's items (a few per
// paragraph) grow without being moved to a twice larger array, and the
// story's writer frees each chunk once written, instead of holding them all
// until its last write while the document fills. A story of fewer items
// holds one array, grown as a vector grows.
class StoryItems {
  public:
    static constexpr std::size_t CHUNK = 1024;

    StoryItems() = default;
    explicit StoryItems(SeedItems items);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    SeedItem& operator[](std::size_t i) { return chunks_[i / CHUNK][i % CHUNK]; }
    const SeedItem& operator[](std::size_t i) const { return chunks_[i / CHUNK][i % CHUNK]; }
    SeedItem& back() { return chunks_.back().back(); }
    void push_back(SeedItem item);
    // Frees the chunks holding only items before `end`, which are spent.
    void release_before(std::size_t end);
    void clear();

    template <class Items, class Item>
    class Iterator {
      public:
        using value_type = SeedItem;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(Items* items, std::size_t at) : items_(items), at_(at) {}
        Item& operator*() const { return (*items_)[at_]; }
        Item* operator->() const { return &(*items_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        Items* items_ = nullptr;
        std::size_t at_ = 0;
    };
    using iterator = Iterator<StoryItems, SeedItem>;
    using const_iterator = Iterator<const StoryItems, const SeedItem>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

  private:
    std::vector<SeedItems> chunks_;
    std::size_t size_ = 0;
    std::size_t released_ = 0;  // chunks freed from the front
};

struct SeedStory {
    std::string name;
    StoryItems items;
    std::vector<ItemRange> item_ranges;

    // The story's length so far in UTF-16 units, counting only the items
    // appended since the previous call.
    std::uint32_t utf16_length();

  private:
    std::size_t counted_items_ = 0;
    std::uint32_t counted_length_ = 0;
};

struct StoryEntry {
    std::string name;
    StoryKind kind = StoryKind::Body;
    std::optional<std::string> source_id;  // relationship ID or note ID
};

struct StorySource {
    std::string name;
    std::optional<std::string> part;
    std::optional<std::string> note_id;
    StoryKind kind = StoryKind::Body;
};

struct RelationshipTarget {
    bool external = false;
    std::string target;  // resolved package path, or as written when external
    friend bool operator==(const RelationshipTarget&, const RelationshipTarget&) = default;
};

// The seed's paragraph identity: one per paragraph mark written.
struct ParagraphRecord {
    std::string story;  // the top-level story being seeded
    std::string paragraph_id;
    std::optional<std::string> source_paragraph_id;
    std::optional<std::uint32_t> source_ordinal;
    bool from_model = true;
};

}  // namespace docx_edit::seed
