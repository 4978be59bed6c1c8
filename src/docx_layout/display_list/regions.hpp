#pragma once
// The content of a page's note areas and of its header and footer, kept
// apart from the body so their images are looked up in their own parts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/display_list/primitive.hpp"

namespace docx_layout {

struct NoteRegionNote {
    std::optional<std::int64_t> id, anchor_doc_start, anchor_doc_end;
    std::optional<std::string> label;
    bool operator==(const NoteRegionNote&) const = default;
};

struct NoteRegion {
    std::optional<std::string> kind;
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

inline constexpr platform::json::NameCodec<HfRegionKind, 2> HF_REGION_KIND{"HfRegionKind",
                                                                           {"header", "footer"}};

namespace json_records {
namespace json = platform::json;
using Note = NoteRegionNote;
inline constexpr auto NOTE_REGION_NOTE =
    json::record<Note>("NoteRegionNote", json::field<&Note::id>("id", json::I64).left_off(),
                       json::field<&Note::anchor_doc_start>("anchorDocStart", json::I64).left_off(),
                       json::field<&Note::anchor_doc_end>("anchorDocEnd", json::I64).left_off(),
                       json::field<&Note::label>("label", json::STR).left_off());
using Notes = NoteRegion;
inline constexpr auto NOTE_REGION = json::record<Notes>(
    "NoteRegion", json::field<&Notes::kind>("kind", json::STR).left_off(),
    json::field<&Notes::section_id>("sectionId", json::STR).left_off(),
    json::field<&Notes::y>("y", DISPLAY_NUMBER).left_off(),
    json::field<&Notes::height>("height", DISPLAY_NUMBER).left_off(),
    json::field<&Notes::columns>("columns", json::U64).left_off(),
    json::field<&Notes::separator_primitives>("separatorPrimitives", PRIMITIVE)
        .defaulted()
        .omit_empty(),
    json::field<&Notes::primitives>("primitives", PRIMITIVE).defaulted().omit_empty(),
    json::field<&Notes::note_ids>("noteIds", json::I64).defaulted().omit_empty(),
    json::field<&Notes::notes>("notes", NOTE_REGION_NOTE).defaulted().omit_empty());
inline constexpr auto HF_REGION =
    json::record<HfRegion>("HfRegion", json::field<&HfRegion::r_id>("rId", json::STR),
                           json::field<&HfRegion::kind>("kind", HF_REGION_KIND),
                           json::field<&HfRegion::y>("y", DISPLAY_NUMBER),
                           json::field<&HfRegion::height>("height", DISPLAY_NUMBER),
                           json::field<&HfRegion::primitives>("primitives", PRIMITIVE));
}  // namespace json_records

using json_records::HF_REGION;
using json_records::NOTE_REGION;
using json_records::NOTE_REGION_NOTE;

}  // namespace docx_layout
