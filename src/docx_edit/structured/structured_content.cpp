/*
 * Defines the codecs for the top-level export document, its stories, comment metadata, story uses
 * and Markdown anchors, and builds the public read, write and size calls on them. Each write_json,
 * to_json and json_size hands its object to one records constant, so the JSON shape lives only in
 * the codec definitions. Each json_size call reruns a counted write. The two entry writers emit
 * one key and its value into an object the caller has already begun.
 */
#include "docx_edit/structured/structured_content.hpp"

#include <fmt/format.h>

#include "docx_edit/structured/record_codecs.hpp"

namespace docx_edit {
namespace records {
namespace {

// The version is checked as soon as it is read, so a document of another
// version is refused for its version whatever follows it.
struct SchemaVersionCodec final : json::Codec<std::uint8_t> {
    constexpr SchemaVersionCodec() = default;
    // Reads into a local first, so out keeps its old value when the version is refused.
    std::expected<void, json::Error> read(json::Source& source, std::uint8_t& out) const override {
        std::uint8_t version = 0;
        TDX_TRY_VOID(json::U8.read(source, version));
        // For example, "schemaVersion": 2 fails with "structured content schema version 2 is not
        // supported; expected 1".
        if (version != STRUCTURED_SCHEMA_VERSION)
            return json::fail(
                source, json::Error{fmt::format(
                            "structured content schema version {} is not supported; expected {}",
                            version, STRUCTURED_SCHEMA_VERSION)});
        out = version;
        return {};
    }
    // Writing checks nothing. A content whose schema_version is not 1 is written as it stands, but
    // deserialize refuses that text.
    json::Value to_value(const std::uint8_t& value) const override {
        return json::U8.to_value(value);
    }
    void write(json::TextWriter& writer, const std::uint8_t& value) const override {
        json::U8.write(writer, value);
    }
};

constexpr SchemaVersionCodec SCHEMA_VERSION;

}  // namespace

constexpr json::RecordCodec<StoryUse, 2> STORY_USE = json::record<StoryUse>(
    "StoryUse", json::field<&StoryUse::section_index>("sectionIndex", json::U32),
    json::field<&StoryUse::variant>("variant", HEADER_FOOTER_VARIANT));

using CommentMeta = CommentMetadata;
// Vector members are given their element's codec. "anchors" takes ANCHOR for each Anchor, as
// "uses", "blocks", "includedStories", "stories" and "diagnostics" do below.
constexpr json::RecordCodec<CommentMetadata, 6> COMMENT_METADATA = json::record<CommentMeta>(
    "CommentMetadata", json::field<&CommentMeta::id>("id", json::STR),
    json::field<&CommentMeta::author>("author", json::STR).null_when_absent(),
    json::field<&CommentMeta::date>("date", json::STR).null_when_absent(),
    json::field<&CommentMeta::parent_id>("parentId", json::STR).null_when_absent(),
    json::field<&CommentMeta::resolved>("resolved", json::BOOL),
    json::field<&CommentMeta::anchors>("anchors", ANCHOR));

constexpr json::RecordCodec<ExportStory, 7> EXPORT_STORY = json::record<ExportStory>(
    "ExportStory", json::field<&ExportStory::story>("story", json::STR),
    json::field<&ExportStory::kind>("kind", STORY_KIND),
    json::field<&ExportStory::part>("part", json::STR).null_when_absent(),
    json::field<&ExportStory::note_id>("noteId", json::STR).null_when_absent(),
    json::field<&ExportStory::comment>("comment", COMMENT_METADATA).null_when_absent(),
    json::field<&ExportStory::uses>("uses", STORY_USE),
    json::field<&ExportStory::blocks>("blocks", BLOCK));

using SC = DocxStructuredContent;
// schemaVersion is listed first, and it is the only field here whose codec checks a value.
constexpr json::RecordCodec<DocxStructuredContent, 8> STRUCTURED_CONTENT = json::record<SC>(
    "DocxStructuredContent", json::field<&SC::schema_version>("schemaVersion", SCHEMA_VERSION),
    json::field<&SC::revision_view>("revisionView", REVISION_VIEW),
    json::field<&SC::anchor_scope>("anchorScope", ANCHOR_SCOPE),
    json::field<&SC::included_stories>("includedStories", STORY_CATEGORY),
    json::field<&SC::include_formatting>("includeFormatting", json::BOOL),
    json::field<&SC::stories>("stories", EXPORT_STORY),
    json::field<&SC::diagnostics>("diagnostics", DIAGNOSTIC),
    json::field<&SC::truncated>("truncated", json::BOOL));

constexpr json::RecordCodec<MarkdownAnchor, 2> MARKDOWN_ANCHOR = json::record<MarkdownAnchor>(
    "MarkdownAnchor", json::field<&MarkdownAnchor::marker>("marker", json::STR),
    json::field<&MarkdownAnchor::anchor>("anchor", ANCHOR));

}  // namespace records

void ExportStory::write_json(platform::json::TextWriter& writer) const {
    records::EXPORT_STORY.write(writer, *this);
}

std::size_t ExportStory::json_size() const {
    return records::json_size_of(*this, records::EXPORT_STORY);
}

void DocxStructuredContent::write_json(platform::json::TextWriter& writer) const {
    records::STRUCTURED_CONTENT.write(writer, *this);
}

std::string DocxStructuredContent::to_json() const {
    return platform::json::to_text(*this, records::STRUCTURED_CONTENT);
}

std::size_t DocxStructuredContent::json_size() const {
    return records::json_size_of(*this, records::STRUCTURED_CONTENT);
}

std::expected<DocxStructuredContent, platform::json::Error> DocxStructuredContent::deserialize(
    std::string_view text) {
    return platform::json::read_text(text, records::STRUCTURED_CONTENT);
}

void MarkdownAnchor::write_json(platform::json::TextWriter& writer) const {
    records::MARKDOWN_ANCHOR.write(writer, *this);
}

// Writes the key, then an array with each category's name through STORY_CATEGORY. An empty span
// gives an empty array.
void write_included_stories_entry(platform::json::TextWriter& writer,
                                  std::span<const StoryCategory> categories) {
    writer.key("includedStories").begin_array();
    for (const StoryCategory category : categories) records::STORY_CATEGORY.write(writer, category);
    writer.end_array();
}

// Writes the key, then the scope's ANCHOR_SCOPE name. Like the entry above, it needs an object
// already begun on the writer.
void write_anchor_scope_entry(platform::json::TextWriter& writer, AnchorScope scope) {
    writer.key("anchorScope");
    records::ANCHOR_SCOPE.write(writer, scope);
}

// Uses the same counting write as json_size, applied to one category's name.
std::size_t story_category_json_size(StoryCategory category) {
    return records::json_size_of(category, records::STORY_CATEGORY);
}

}  // namespace docx_edit
