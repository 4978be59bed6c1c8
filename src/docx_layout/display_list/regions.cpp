/*
 * Builds the JSON codecs for a page's note regions and its header and footer regions. The two
 * kind-word codecs and the per-note record stay local to this file and feed NOTE_REGION, while
 * HF_REGION stands on its own. A note region is read leniently: every scalar key may be left off
 * and its four lists fall back to empty. A header or footer region needs all five of its keys.
 */
#include "docx_layout/display_list/regions.hpp"

#include "platform/json/name_codec.hpp"
#include "platform/json/open_name_codec.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// The words stand in the enum's own order, Header then Footer, which is the order this codec pairs
// them in.
constinit const json::NameCodec<HfRegionKind, 2> HF_REGION_KIND{"HfRegionKind",
                                                                {"header", "footer"}};
// This is an open codec, so a kind word other than "footnote" or "endnote" is kept as it was read
// rather than refused.
constinit const json::OpenNameCodec<NoteRegionKindName> NOTE_REGION_KIND;

using Note = NoteRegionNote;
// All four keys may be left off, so an empty object reads as a note with no id, no anchor range
// and no label.
constinit const json::RecordCodec<Note, 4> NOTE_REGION_NOTE =
    json::record<Note>("NoteRegionNote", json::field<&Note::id>("id", json::I64).left_off(),
                       json::field<&Note::anchor_doc_start>("anchorDocStart", json::I64).left_off(),
                       json::field<&Note::anchor_doc_end>("anchorDocEnd", json::I64).left_off(),
                       json::field<&Note::label>("label", json::STR).left_off());

}  // namespace

using Notes = NoteRegion;
// The four lists are defaulted and left out when empty, so a region with no separator, primitives
// or notes needs none of those keys.
constinit const json::RecordCodec<Notes, 9> NOTE_REGION = json::record<Notes>(
    "NoteRegion", json::field<&Notes::kind>("kind", NOTE_REGION_KIND).left_off(),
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

// Unlike NOTE_REGION, no field here is left_off, so reading fails if rId, kind, y, height or
// primitives is missing.
constinit const json::RecordCodec<HfRegion, 5> HF_REGION =
    json::record<HfRegion>("HfRegion", json::field<&HfRegion::r_id>("rId", json::STR),
                           json::field<&HfRegion::kind>("kind", HF_REGION_KIND),
                           json::field<&HfRegion::y>("y", DISPLAY_NUMBER),
                           json::field<&HfRegion::height>("height", DISPLAY_NUMBER),
                           json::field<&HfRegion::primitives>("primitives", PRIMITIVE));

}  // namespace docx_layout
