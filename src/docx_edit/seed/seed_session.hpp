#pragma once
// The state one seeding pass starts from and fills: its stories, the
// paragraph identity it records, its context and its style data.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/seed_context.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

inline constexpr std::uint8_t DEFAULT_COMPATIBILITY_MODE = 12;

// A block's paragraph ID slot, kept for stories that hold raw XML blocks.
struct RawXmlSlot {
    friend bool operator==(const RawXmlSlot&, const RawXmlSlot&) = default;
};
struct NoParagraphId {
    friend bool operator==(const NoParagraphId&, const NoParagraphId&) = default;
};
using BlockParagraphId = std::variant<RawXmlSlot, NoParagraphId, std::string>;

struct SeedSession;

// Told of each story of a session once its items are complete (a story's
// sub-stories complete before it does; its place in `stories` is where it
// started). Taking a complete story's items and comment ranges while they
// are in the cache frees them before more is seeded; the story keeps its
// name.
class SeededStories {
  public:
    virtual ~SeededStories() = default;
    virtual void seeded(SeedSession& session, std::size_t index) = 0;
};

struct SeedSession {
    std::vector<SeedStory> stories;
    std::string current_story;
    std::vector<ParagraphRecord> paragraph_records;
    SeedContext context;
    StyleContext styles;
    std::optional<JsonValue> theme;
    std::map<std::string, std::vector<BlockParagraphId>, std::less<>> block_paragraph_ids;
    std::set<std::pair<std::string, std::string>> property_change_paragraphs;
    std::map<std::string, StoryPath, std::less<>> story_paths;
    std::uint8_t compatibility_mode = DEFAULT_COMPATIBILITY_MODE;
    // None keeps every story whole in `stories`.
    SeededStories* observer = nullptr;

    // A fresh pass over a copy of the style data: no stories, no theme,
    // compatibility mode 12.
    explicit SeedSession(StyleContext style_context = {}) : styles(std::move(style_context)) {}
};

}  // namespace docx_edit::seed
