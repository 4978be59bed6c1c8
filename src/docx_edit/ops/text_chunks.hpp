#pragma once
// A story read as chunks with their offsets, and the attributes that text
// inserted among them takes. Offsets count UTF-16 code units; an embedded
// record counts 1.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/errors/edit_op_error.hpp"
#include "platform/core/expected.hpp"
#include "platform/crdt/doc.hpp"

namespace docx_edit {

enum class ChunkKind : std::uint8_t { Text, ParagraphMark, OtherRecord };

struct TextChunk {
    ChunkKind kind = ChunkKind::Text;
    std::string text;                              // text chunks only
    std::optional<platform::crdt::MapRef> record;  // paragraph marks and embedded maps
    platform::crdt::Attrs attributes;              // sorted by key bytes
    std::uint32_t start = 0;
    std::uint32_t len = 0;

    std::uint32_t end() const { return start + len; }
    bool is_text() const { return kind == ChunkKind::Text; }
    bool is_paragraph_mark() const { return kind == ChunkKind::ParagraphMark; }
    // The attribute's value, or nothing when absent or null.
    const platform::crdt::Value* attribute(std::string_view key) const;
};

// Keys and values in key order, between choosing attributes and inserting.
using AttributeList = platform::crdt::Attrs;

// Every chunk of the story overlapping [from, to), in story order.
std::vector<TextChunk> chunks_in_window(const platform::crdt::TextRef& text, std::uint32_t from,
                                        std::uint32_t to);
// Every chunk of the story.
std::vector<TextChunk> all_chunks(const platform::crdt::TextRef& text);

// The chunk's attributes without the tracked-change marks and null values.
AttributeList copy_chunk_attributes(const TextChunk& chunk);

// Attributes for text typed at a collapsed point: those of the text before
// it, else of the text after it. A link is continued only when the text on
// both sides carries the same link, so typing at a link's end is not linked.
AttributeList attributes_at_point(std::span<const TextChunk> chunks, std::uint32_t point);

// The list, then `ins` (the revision, or null) and `del` (null): inserted
// text never inherits a deletion and is marked inserted exactly when the
// edit is tracked.
platform::crdt::Attrs insertion_attributes(AttributeList list,
                                           const std::optional<platform::crdt::Value>& revision);

struct ParagraphMarkAt {
    std::uint32_t offset = 0;
    platform::crdt::MapRef record;
};
// The story's last paragraph mark, or none.
std::optional<ParagraphMarkAt> final_paragraph_mark(const platform::crdt::TextRef& text);

// The insert of a string with its attribute set.
std::expected<void, EditOpError> insert_text(platform::crdt::Transaction& txn,
                                             const platform::crdt::TextRef& text,
                                             std::uint32_t offset, std::string_view string,
                                             const platform::crdt::Attrs& attributes);

// UTF-16 code units of UTF-8 text, measured as the story will hold it:
// malformed bytes count as the replacement character they become. Saturates
// at the largest 32-bit value.
std::uint32_t utf16_len(std::string_view text);

}  // namespace docx_edit
