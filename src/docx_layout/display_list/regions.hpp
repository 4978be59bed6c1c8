#pragma once
// The content of a page's note areas and of its header and footer, kept
// apart from the body so their images are looked up in their own parts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/display_list/primitive.hpp"
#include "platform/core/open_name.hpp"

namespace docx_layout {

struct NoteRegionNote {
    std::optional<std::int64_t> id, anchor_doc_start, anchor_doc_end;
    std::optional<std::string> label;
    bool operator==(const NoteRegionNote&) const = default;
};

// Which notes a region holds; a word read from JSON outside these is kept.
enum class NoteRegionKind : std::uint8_t { Footnote, Endnote };
inline constexpr std::array<std::string_view, 2> NOTE_REGION_KIND_NAMES{"footnote", "endnote"};
using NoteRegionKindName = platform::OpenName<NoteRegionKind, NOTE_REGION_KIND_NAMES>;

struct NoteRegion {
    std::optional<NoteRegionKindName> kind;
    std::optional<std::string> section_id;
    std::optional<DisplayNumber> y, height;
    std::optional<std::uint64_t> columns;
    std::vector<Primitive> separator_primitives;
    std::vector<Primitive> primitives;
    std::vector<std::int64_t> note_ids;
    std::vector<NoteRegionNote> notes;
    bool operator==(const NoteRegion&) const = default;
};

enum class HfRegionKind : std::uint8_t { Header, Footer };

struct HfRegion {
    std::string r_id;
    HfRegionKind kind = HfRegionKind::Header;
    DisplayNumber y, height;
    std::vector<Primitive> primitives;
    bool operator==(const HfRegion&) const = default;
};

extern const platform::json::RecordCodec<NoteRegion, 9> NOTE_REGION;
extern const platform::json::RecordCodec<HfRegion, 5> HF_REGION;

}  // namespace docx_layout
