#pragma once
// The note areas of a laid-out page: where on the page footnotes or endnotes
// are set, in how many columns, under which separator, and the notes
// themselves, each with its own content blocks. No field is required; an
// empty object or array is an area with nothing in it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/wire/block_in.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

// One note of a note area (or its separator), with its own content blocks.
struct NoteItemIn {
    std::optional<std::int64_t> id;
    std::vector<BlockIn> blocks;
    std::vector<MeasureIn> measures;  // in the order of the blocks
    std::optional<double> height;
    std::optional<std::int64_t> anchor_doc_start;
    std::optional<std::int64_t> anchor_doc_end;
    std::optional<std::string> display_label;
    bool operator==(const NoteItemIn&) const = default;
};

struct NoteAreaIn {
    std::optional<std::string> kind;  // absent: footnotes
    std::optional<double> y;
    std::optional<double> height;
    std::optional<std::uint64_t> columns;
    std::optional<std::string> section_id;
    std::optional<NoteItemIn> separator;
    std::vector<NoteItemIn> notes;
    bool operator==(const NoteAreaIn&) const = default;
};

extern const platform::json::RecordCodec<NoteItemIn, 7> NOTE_ITEM_IN;
extern const platform::json::RecordCodec<NoteAreaIn, 7> NOTE_AREA_IN;

}  // namespace docx_layout
