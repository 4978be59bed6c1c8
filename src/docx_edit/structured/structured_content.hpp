#pragma once
// The structured export's document: schema version 1, the options it ran
// with, its stories of blocks, its diagnostics and whether it stopped at a
// limit; and the anchor records of a Markdown result.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/structured/diagnostic.hpp"
#include "docx_edit/structured/export_content.hpp"

namespace docx_edit {

inline constexpr std::uint8_t STRUCTURED_SCHEMA_VERSION = 1;

struct StoryUse {
    std::uint32_t section_index = 0;
    HeaderFooterVariant variant = HeaderFooterVariant::Default;
    bool operator==(const StoryUse&) const = default;
};

struct CommentMetadata {
    std::string id;
    std::optional<std::string> author;
    std::optional<std::string> date;
    std::optional<std::string> parent_id;  // the comment this one replies to
    bool resolved = false;
    std::vector<Anchor> anchors;  // the places the comment is attached to
    bool operator==(const CommentMetadata&) const = default;
};

struct ExportStory {
    std::string story;
    StoryKind kind = StoryKind::Body;
    std::optional<std::string> part;
    std::optional<std::string> note_id;
    std::optional<CommentMetadata> comment;
    std::vector<StoryUse> uses;
    std::vector<Block> blocks;
    bool operator==(const ExportStory&) const = default;

    void write_json(platform::json::TextWriter& writer) const;
    // The bytes of the story with the blocks it holds now.
    std::size_t json_size() const;
};

struct DocxStructuredContent {
    std::uint8_t schema_version = STRUCTURED_SCHEMA_VERSION;
    RevisionView revision_view = RevisionView::Accepted;
    AnchorScope anchor_scope = AnchorScope::Snapshot;
    std::vector<StoryCategory> included_stories;
    bool include_formatting = true;
    std::vector<ExportStory> stories;
    std::vector<Diagnostic> diagnostics;
    bool truncated = false;
    bool operator==(const DocxStructuredContent&) const = default;

    void write_json(platform::json::TextWriter& writer) const;
    std::string to_json() const;
    std::size_t json_size() const;
    // One whole JSON text; a schema version other than 1 is refused as soon
    // as it is read.
    static std::expected<DocxStructuredContent, platform::json::Error> deserialize(
        std::string_view text);
};

// One entry of a Markdown result's "anchors": a marker placed in the text
// and the place it stands for.
struct MarkdownAnchor {
    std::string marker;
    Anchor anchor;
    bool operator==(const MarkdownAnchor&) const = default;

    void write_json(platform::json::TextWriter& writer) const;
};

// The "includedStories" and "anchorScope" entries of the object under
// construction, shared with the content-control snapshot.
void write_included_stories_entry(platform::json::TextWriter& writer,
                                  std::span<const StoryCategory> categories);
void write_anchor_scope_entry(platform::json::TextWriter& writer, AnchorScope scope);
// The bytes of one quoted category name.
std::size_t story_category_json_size(StoryCategory category);

}  // namespace docx_edit
