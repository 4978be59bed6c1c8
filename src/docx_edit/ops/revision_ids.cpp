/*
 * Picks the revision ID for a tracked edit: a same-author ins or del mark on a chunk touching the
 * edit's start, then its end, is reused; otherwise the document supplies a new ID. Mark IDs stored
 * as strings, integers or doubles are turned into text.
 */
#include "docx_edit/ops/revision_ids.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace docx_edit {

using platform::crdt::Value;
using platform::crdt::ValueMap;

namespace {

// Shortest round-trip digits in positional form: 3.0 reads "3", 0.1 reads
// "0.1", and an exponent never appears.
std::optional<std::string> float_text(double value) {
    // NaN and infinities have no positional form, so such an ID gives no text.
    if (!std::isfinite(value)) return std::nullopt;
    // The longest positional double is the smallest subnormal: "0." and
    // 323 zeros before its digits.
    std::array<char, 400> buffer{};
    // Fixed format with no precision gives the shortest digits that read back to the same double.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed);
    if (error != std::errc()) return std::nullopt;
    return std::string(buffer.data(), end);
}

std::optional<std::string> id_text(const Value& value) {
    if (const auto text = value.as_string()) return std::string(*text);
    if (const std::int64_t* integer = value.as_integer()) return i64_to_decimal_string(*integer);
    if (const double* number = value.as_number()) return float_text(*number);
    // Any other value kind has no ID text.
    return std::nullopt;
}

}  // namespace

std::string i64_to_decimal_string(std::int64_t value) {
    return fmt::format("{}", value);
}

std::optional<std::string> revision_id_of_mark(const Value& mark, std::string_view author) {
    const ValueMap* map = mark.as_map();
    if (!map || map->empty()) return std::nullopt;
    auto mark_author = map->find("author");
    // The author must be a string equal to the given one; a missing or non-string author never
    // matches.
    if (mark_author == map->end() || !mark_author->second.as_string() ||
        *mark_author->second.as_string() != author)
        return std::nullopt;
    // A present id decides the result even without a text form; revisionId is read only when id is
    // absent.
    if (auto id = map->find("id"); id != map->end()) return id_text(id->second);
    if (auto id = map->find("revisionId"); id != map->end()) return id_text(id->second);
    return std::nullopt;
}

std::optional<std::string> adjacent_revision_id(std::span<const TextChunk> chunks,
                                                std::uint32_t position, std::string_view key,
                                                std::string_view author) {
    // Example: for position 7, a chunk spanning 3 to 7 is tried before one spanning 7 to 9; among
    // several ending at 7, the last in the span is tried first.
    for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
        if (chunk->end() != position) continue;
        if (const Value* mark = chunk->attribute(key))
            if (auto id = revision_id_of_mark(*mark, author)) return id;
    }
    for (const TextChunk& chunk : chunks) {
        if (chunk.start != position) continue;
        if (const Value* mark = chunk.attribute(key))
            if (auto id = revision_id_of_mark(*mark, author)) return id;
    }
    return std::nullopt;
}

std::string revision_id_for_edit(std::span<const TextChunk> chunks, std::uint32_t start,
                                 std::uint32_t end, std::string_view author, EditingDoc& doc) {
    // Order tried: insertion at start, deletion at start, insertion at end, deletion at end.
    for (std::uint32_t position : {start, end})
        for (std::string_view key : {"ins", "del"})
            if (auto id = adjacent_revision_id(chunks, position, key, author)) return *id;
    return doc.next_engine_id();
}

Value revision_info(const EditContext& context, const std::string& revision_id) {
    return Value(ValueMap{
        {"id", Value(revision_id)},
        {"author", Value(context.author)},
        {"date", Value(context.timestamp)},
    });
}

}  // namespace docx_edit
