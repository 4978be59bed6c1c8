#pragma once
// The content of an exported story: blocks (paragraphs, headings, list
// items, tables, block content controls, section and page breaks, what the
// export does not represent) and the inlines of their paragraphs. The two
// nest through tables, content controls and field results.
//
// Ids, as the walk builds them: "s{story}.b{n}" for a block of a story,
// "{block}.b{n}" inside a content-control block, "{table}.r{row}.c{cell}.b{n}"
// inside a table cell, "{holder}.i{n}" for an inline, "{field}.b{n}" for a
// block of a field's cached result.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "docx_edit/structured/anchor.hpp"
#include "docx_edit/structured/control_metadata.hpp"
#include "docx_edit/structured/heading_list_facts.hpp"
#include "docx_edit/structured/inline_annotations.hpp"
#include "platform/core/boxed.hpp"
#include "platform/core/variant_alternative.hpp"

namespace docx_edit {

struct Block;
struct Inline;

// ---- inlines

struct TextInline {
    std::string text;
    bool operator==(const TextInline&) const = default;
};
struct TabInline {
    bool operator==(const TabInline&) const = default;
};
struct BreakInline {
    BreakKind break_type = BreakKind::Line;
    bool operator==(const BreakInline&) const = default;
};
struct NoteReferenceInline {
    NoteKind note_kind = NoteKind::Footnote;
    std::string note_id;
    std::optional<std::string> story;  // the story holding the note's content
    bool operator==(const NoteReferenceInline&) const = default;
};
struct CommentReferenceInline {
    std::string comment_id;
    std::optional<std::string> story;
    bool operator==(const CommentReferenceInline&) const = default;
};

// A field's cached result: none, inline content, or whole blocks.
struct MissingResult {
    bool operator==(const MissingResult&) const = default;
};
struct InlineResult {
    std::vector<Inline> inlines;
    bool operator==(const InlineResult&) const;
};
struct BlocksResult {
    std::vector<Block> blocks;
    bool operator==(const BlocksResult&) const;
};
using CachedResult = std::variant<MissingResult, InlineResult, BlocksResult>;

struct FieldInline {
    std::string field_type;
    std::string instruction;
    CachedResult cached_result;
    bool dirty = false;
    bool locked = false;
    bool operator==(const FieldInline&) const = default;
};
// A picture; its bytes are never part of the export.
struct ImageInline {
    std::optional<std::string> alt_text;
    std::optional<std::string> relationship_id;
    std::optional<std::string> part;
    std::optional<std::string> external_target;
    bool operator==(const ImageInline&) const = default;
};
struct ContentControlInline {
    ControlMetadata control;
    std::vector<Inline> inlines;
    bool operator==(const ContentControlInline&) const;
};
struct UnsupportedInline {
    std::string element;  // a qualified XML name such as "m:oMath"
    std::optional<std::string> alt_text;
    bool operator==(const UnsupportedInline&) const = default;
};

// Every kind larger than a text is boxed: an inline is as large as its
// largest kind, and a long story's inlines are nearly all text.
using InlineKind =
    std::variant<TextInline, TabInline, BreakInline, platform::Boxed<NoteReferenceInline>,
                 platform::Boxed<CommentReferenceInline>, platform::Boxed<FieldInline>,
                 platform::Boxed<ImageInline>, platform::Boxed<ContentControlInline>,
                 platform::Boxed<UnsupportedInline>>;

// The kind's value when it is a K, looked at through its box if it has one.
template <class K>
const K* inline_kind_if(const InlineKind& kind) {
    if constexpr (platform::VariantAlternative<platform::Boxed<K>, InlineKind>) {
        const auto* boxed = std::get_if<platform::Boxed<K>>(&kind);
        return boxed ? &**boxed : nullptr;
    } else {
        return std::get_if<K>(&kind);
    }
}
template <class K>
K* inline_kind_if(InlineKind& kind) {
    return const_cast<K*>(inline_kind_if<K>(std::as_const(kind)));
}

struct Inline {
    std::string id;
    Anchor anchor;
    FormattingMarks marks;
    platform::Boxed<Link> link;  // rare, and as large as the rest of an inline
    std::vector<Revision> revisions;
    InlineKind kind;
    bool operator==(const Inline&) const = default;

    void write_json(platform::json::TextWriter& writer) const;
    std::size_t json_size() const;
    static std::expected<Inline, platform::json::Error> read_content(
        const platform::json::Content& content);
};

// ---- tables

struct CellPosition {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    bool operator==(const CellPosition&) const = default;
};

struct TableCell {
    Anchor anchor;
    std::optional<std::string> story;  // the cell's sub-story "{}:t{}:r{}c{}"
    std::uint32_t column = 0;          // grid column where the cell starts, gridBefore counted
    std::uint32_t grid_span = 1;
    std::uint32_t row_span = 1;  // 0 for a cell that continues a vertical merge
    VerticalMerge vertical_merge = VerticalMerge::None;
    std::optional<CellPosition> merge_origin;
    std::vector<Block> blocks;
    bool operator==(const TableCell&) const;
};

struct TableRow {
    bool header = false;
    std::uint32_t grid_before = 0;
    std::uint32_t grid_after = 0;
    std::vector<TableCell> cells;
    bool operator==(const TableRow&) const = default;

    void write_json(platform::json::TextWriter& writer) const;
};

struct TableData {
    std::uint32_t grid_columns = 0;
    std::vector<TableRow> rows;
    bool operator==(const TableData&) const = default;
};

// ---- blocks

struct ParagraphData {
    std::optional<std::string> style_id;
    std::vector<Inline> inlines;
    bool operator==(const ParagraphData&) const = default;
};

struct ParagraphBlock {
    ParagraphData paragraph;
    bool operator==(const ParagraphBlock&) const = default;
};
struct HeadingBlock {
    ParagraphData paragraph;
    HeadingInfo heading;
    bool operator==(const HeadingBlock&) const = default;
};
struct ListItemBlock {
    ParagraphData paragraph;
    ListInfo list;
    std::optional<HeadingInfo> heading;
    bool operator==(const ListItemBlock&) const = default;
};
struct TableBlock {
    TableData table;
    bool operator==(const TableBlock&) const = default;
};
struct ContentControlBlock {
    ControlMetadata control;
    std::optional<std::string> story;  // the sub-story holding the content
    std::vector<Block> blocks;
    bool operator==(const ContentControlBlock&) const;
};
struct SectionBreakBlock {
    std::uint32_t section_index = 0;  // the section that begins after the break
    SectionBreakKind break_type = SectionBreakKind::NextPage;
    bool operator==(const SectionBreakBlock&) const = default;
};
struct BreakBlock {
    BreakKind break_type = BreakKind::Page;  // page or column between paragraphs
    bool operator==(const BreakBlock&) const = default;
};
struct UnsupportedBlock {
    std::string element;  // "w:p", "w:tbl", ... or "story"
    bool operator==(const UnsupportedBlock&) const = default;
};

using BlockKind =
    std::variant<ParagraphBlock, HeadingBlock, ListItemBlock, TableBlock, ContentControlBlock,
                 SectionBreakBlock, BreakBlock, UnsupportedBlock>;

struct Block {
    std::string id;
    Anchor anchor;
    BlockKind kind;
    bool operator==(const Block&) const = default;

    void write_json(platform::json::TextWriter& writer) const;
    std::size_t json_size() const;
    static std::expected<Block, platform::json::Error> read_content(
        const platform::json::Content& content);
};

// The "blocks" and "inlines" entries of the object under construction.
void write_blocks_entry(platform::json::TextWriter& writer, std::span<const Block> blocks);
void write_inlines_entry(platform::json::TextWriter& writer, std::span<const Inline> inlines);

// Lists of blocks: from one whole JSON text, and from buffered content.
std::expected<std::vector<Block>, platform::json::Error> read_block_list(std::string_view text);
std::expected<std::vector<Block>, platform::json::Error> read_block_list_content(
    const platform::json::Content& content);

}  // namespace docx_edit
