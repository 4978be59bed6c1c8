#pragma once
// The parts of the paragraph-mark attribute map, each written by its own
// file: list marker keys, formatting keys, bookmark positions.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

// One member more for a map built at once; a later key replaces an earlier.
inline void put_member(platform::json::Members& out, std::string_view key, JsonValue value) {
    out.push_back(platform::json::Member{std::string(key), std::move(value)});
}

// What the paragraph's own data says, located once per paragraph.
struct ParagraphSources {
    const JsonValue* formatting = nullptr;      // the "formatting" object, or none
    const JsonValue* list_rendering = nullptr;  // "listRendering" with members, or none
    std::optional<std::string_view> style_id;
    // The effective first-line indent and its hanging flag.
    bool has_first_line = false;
    const JsonValue* first_line = nullptr;
    const JsonValue* hanging = nullptr;
};

ParagraphSources locate_paragraph_sources(const JsonValue& paragraph);

// The thirteen "list..." keys, left out where the list rendering gives
// nothing.
void write_list_marker_keys(platform::json::Members& out, const JsonValue* list_rendering);

// Alignment, spacing, indents and the other formatting keys, nulls kept.
void write_paragraph_formatting_keys(platform::json::Members& out, const ParagraphSources& sources,
                                     const StyleContext& styles);

// A top-level bookmark element and its index in the paragraph's content.
struct PlacedBookmark {
    std::size_t index = 0;
    const JsonValue* element = nullptr;
};

// The "bookmarks" list of the top-level bookmark elements, when any: those
// of the paragraph's "content", or the ones given (ascending indices) for a
// paragraph without it.
void write_bookmark_positions(platform::json::Members& out, const JsonValue& paragraph,
                              std::span<const SeedItem> pieces,
                              std::span<const std::uint32_t> piece_counts,
                              std::span<const PlacedBookmark> given = {});

}  // namespace docx_edit::seed
