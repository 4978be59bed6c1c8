/*
 * Reads a story as a flat list of chunks, each with a UTF-16 start and length: a text run counts
 * its UTF-16 units and each embedded record counts one. Editing code uses these chunks to find
 * paragraph marks, inherit formatting at an insertion point and build the attributes of inserted
 * text, then writes through insert_text.
 */
#include "docx_edit/ops/text_chunks.hpp"

#include <algorithm>
#include <limits>
#include <utility>
#include <variant>

#include "docx_edit/editing_doc/identity.hpp"
#include "platform/core/saturating.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_edit {

using platform::crdt::Attrs;
using platform::crdt::MapRef;
using platform::crdt::TextRef;
using platform::crdt::Value;

namespace {

TextChunk make_chunk(TextRef::Chunk&& chunk, std::uint32_t start) {
    TextChunk out;
    out.start = start;
    out.attributes = std::move(chunk.attrs);  // the story keeps them sorted
    if (auto* text = std::get_if<std::string>(&chunk.content)) {
        out.kind = ChunkKind::Text;
        // The story holds sanitized text already.
        out.len = platform::saturate_cast<std::uint32_t>(platform::unicode::utf16_length(*text));
        out.text = std::move(*text);
        return out;
    }
    const MapRef& map = std::get<MapRef>(chunk.content);
    out.kind = is_paragraph_mark(map) ? ChunkKind::ParagraphMark : ChunkKind::OtherRecord;
    out.record = map;
    // An embedded record, paragraph mark or not, occupies one unit.
    out.len = 1;
    return out;
}

// Reads chunks until one starts at or after `to`; keeps those ending after
// `from`.
std::vector<TextChunk> read_chunks(const TextRef& text, std::uint64_t from, std::uint64_t to) {
    std::vector<TextChunk> out;
    std::uint64_t offset = 0;
    for (TextRef::Chunk& chunk : text.chunks()) {
        // Example: from 4, to 10, chunks of 3, 5 and 4 units: the first ends at 3 and is dropped,
        // 3 to 8 and 8 to 12 are kept, then reading stops; kept chunks may reach past the window.
        if (offset >= to) break;
        TextChunk taken =
            make_chunk(std::move(chunk), platform::saturate_cast<std::uint32_t>(offset));
        offset += taken.len;
        if (offset > from) out.push_back(std::move(taken));
    }
    return out;
}

const TextChunk* chunk_containing(std::span<const TextChunk> chunks, std::uint32_t offset) {
    for (const TextChunk& chunk : chunks)
        if (chunk.start <= offset && offset < chunk.end()) return &chunk;
    return nullptr;
}

const Value* find_attribute(const Attrs& attributes, std::string_view key) {
    for (const auto& [name, value] : attributes)
        if (name == key) return &value;
    return nullptr;
}

}  // namespace

const Value* TextChunk::attribute(std::string_view key) const {
    const Value* value = find_attribute(attributes, key);
    // A key set to null counts as absent.
    return value && !value->is_null() ? value : nullptr;
}

std::vector<TextChunk> chunks_in_window(const TextRef& text, std::uint32_t from, std::uint32_t to) {
    return read_chunks(text, from, to);
}

std::vector<TextChunk> all_chunks(const TextRef& text) {
    return read_chunks(text, 0, std::numeric_limits<std::uint64_t>::max());
}

AttributeList copy_chunk_attributes(const TextChunk& chunk) {
    AttributeList out;
    for (const auto& [key, value] : chunk.attributes) {
        // Revision marks and nulled keys are never inherited by new text.
        if (key == "ins" || key == "del" || value.is_null()) continue;
        out.emplace_back(key, value);
    }
    return out;
}

AttributeList attributes_at_point(std::span<const TextChunk> chunks, std::uint32_t point) {
    // An empty chunk list gives nothing; paragraph marks on either side are ignored, so text at a
    // paragraph's start takes the following chunk's attributes.
    if (point > 0 && chunks.empty()) return {};
    const TextChunk* before = nullptr;
    if (point > 0) {
        before = chunk_containing(chunks, point - 1);
        if (before && before->is_paragraph_mark()) before = nullptr;
    }
    const TextChunk* after = chunk_containing(chunks, point);
    if (after && after->is_paragraph_mark()) after = nullptr;

    // The chunk before the point wins; the one after is consulted only for the hyperlink.
    const TextChunk* source = before ? before : after;
    if (!source) return {};
    const TextChunk* comparison = before && after ? after : nullptr;

    AttributeList out = copy_chunk_attributes(*source);
    auto link = std::find_if(out.begin(), out.end(),
                             [](const auto& entry) { return entry.first == "hyperlink"; });
    if (link == out.end()) return out;
    const Value* other = comparison ? find_attribute(comparison->attributes, "hyperlink") : nullptr;
    // A hyperlink is kept only when both neighbours carry an equal one, so text typed at a link's
    // edge or at the story start stays outside the link.
    if (!other || !(*other == link->second)) out.erase(link);
    return out;
}

Attrs insertion_attributes(AttributeList list, const std::optional<Value>& revision) {
    Attrs out = std::move(list);
    // Both revision keys are always written: ins holds the revision or null, del is null, and
    // attribute() reads a null key as absent.
    if (revision)
        out.emplace_back("ins", *revision);
    else
        out.emplace_back("ins", nullptr);
    out.emplace_back("del", nullptr);
    return out;
}

std::optional<ParagraphMarkAt> final_paragraph_mark(const TextRef& text) {
    std::optional<ParagraphMarkAt> last;
    std::uint64_t offset = 0;
    for (const TextRef::Chunk& chunk : text.chunks()) {
        if (const auto* map = std::get_if<MapRef>(&chunk.content)) {
            // Later marks overwrite earlier ones, so the last mark and its offset remain; a story
            // with none gives nullopt.
            if (is_paragraph_mark(*map))
                last = ParagraphMarkAt{platform::saturate_cast<std::uint32_t>(offset), *map};
            offset += 1;
        } else {
            offset += platform::unicode::utf16_length(std::get<std::string>(chunk.content));
        }
    }
    return last;
}

std::expected<void, EditOpError> insert_text(platform::crdt::Transaction& txn, const TextRef& text,
                                             std::uint32_t offset, std::string_view string,
                                             const Attrs& attributes) {
    auto inserted = text.insert(txn, offset, string, platform::crdt::normalized_attrs(attributes));
    // A failed insert reports IndexOutOfStory with the offset and the story's current length.
    if (!inserted) return std::unexpected(EditOpError::IndexOutOfStory{offset, text.len()});
    return {};
}

std::uint32_t utf16_len(std::string_view text) {
    // Invalid UTF-8 is measured after sanitize_utf8, giving the length the text has once
    // sanitized.
    if (platform::unicode::is_valid_utf8(text))
        return platform::saturate_cast<std::uint32_t>(platform::unicode::utf16_length(text));
    return platform::saturate_cast<std::uint32_t>(
        platform::unicode::utf16_length(platform::unicode::sanitize_utf8(text)));
}

}  // namespace docx_edit
