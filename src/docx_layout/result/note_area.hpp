#pragma once
// The footnote or endnote area of a page and the notes placed in it. Every
// member is optional; a note's blocks and measures travel as given.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct NoteItem {
    std::optional<std::string> kind;
    std::optional<std::int64_t> id;
    std::optional<std::string> display_label;
    std::optional<std::vector<platform::json::Value>> blocks;
    std::optional<std::vector<platform::json::Value>> measures;
    std::optional<double> height;
    std::optional<std::int64_t> anchor_doc_start;
    std::optional<std::int64_t> anchor_doc_end;
    std::optional<bool> custom_mark_follows;
    bool operator==(const NoteItem&) const = default;
};

struct NoteArea {
    std::optional<std::uint64_t> page_index;
    std::optional<std::string> section_id;
    std::optional<std::string> kind;
    std::optional<std::string> placement;
    std::optional<double> y;
    std::optional<double> height;
    std::optional<std::uint64_t> columns;
    std::optional<NoteItem> separator;
    std::optional<std::vector<NoteItem>> notes;
    bool operator==(const NoteArea&) const = default;
};

extern const platform::json::RecordCodec<NoteItem, 9> NOTE_ITEM;
extern const platform::json::RecordCodec<NoteArea, 9> NOTE_AREA;

}  // namespace docx_layout
