#pragma once
// Where an exported item lies in the snapshot that produced the export: a
// paragraph, a stretch of text, a table, a content control, an element of a
// package part that the export does not represent, or an item without a
// location of its own. Blocks, inlines, cells, diagnostics, comment facts,
// Markdown anchors and the content-control listing all carry one.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "docx_edit/structured/value_sets.hpp"
#include "platform/json/content.hpp"
#include "platform/json/error.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_edit {

// A point in a paragraph: UTF-16 units from the paragraph's start, in the
// text as the range's view reads it.
struct TextPosition {
    std::string para_id;
    std::uint32_t offset = 0;
    bool operator==(const TextPosition&) const = default;

    static std::expected<TextPosition, platform::json::Error> deserialize(
        const platform::json::Content& content);
};

struct TextRange {
    std::string story;
    TextPosition start;
    TextPosition end;
    RangeView view = RangeView::Accepted;
    bool operator==(const TextRange&) const = default;

    static std::expected<TextRange, platform::json::Error> deserialize(
        const platform::json::Content& content);
};

struct ParagraphAnchor {
    std::string story;
    std::string para_id;
    bool operator==(const ParagraphAnchor&) const = default;
};

struct TableAnchor {
    std::string story;
    std::uint32_t table_index = 0;
    bool operator==(const TableAnchor&) const = default;
};

struct ControlAnchor {
    std::string story;
    std::string control_id;
    bool operator==(const ControlAnchor&) const = default;
};

// An element of a package part: the part's name, the SHA-256 of its bytes in
// lower-case hex, and the element's position among its parent's element
// children at each level below the part's root, outermost first.
struct SourcePartAnchor {
    std::string part;
    std::string part_sha256;
    std::vector<std::uint32_t> path;
    bool operator==(const SourcePartAnchor&) const = default;
};

struct UnlocatedAnchor {
    std::string story;
    UnlocatedReason reason = UnlocatedReason::MissingStory;
    bool operator==(const UnlocatedAnchor&) const = default;
};

using AnchorKind = std::variant<ParagraphAnchor, TextRange, TableAnchor, ControlAnchor,
                                SourcePartAnchor, UnlocatedAnchor>;

struct Anchor {
    AnchorKind kind;
    bool operator==(const Anchor&) const = default;

    void write_json(platform::json::TextWriter& writer) const;
    std::string to_json() const;
    std::size_t json_size() const;
    // From one whole JSON text: the tag must be a name.
    static std::expected<Anchor, platform::json::Error> read_json(std::string_view text);
    // From buffered content: the tag may also be the kind's position.
    static std::expected<Anchor, platform::json::Error> read_buffered(
        const platform::json::Content& content);
};

// The "anchor" entry of the object under construction.
void write_anchor_entry(platform::json::TextWriter& writer, const Anchor& anchor);

}  // namespace docx_edit
