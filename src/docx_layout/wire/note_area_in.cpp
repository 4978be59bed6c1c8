/*
 * Defines the codecs for a page's note areas. NOTE_AREA_IN reads its separator and each of its
 * notes through NOTE_ITEM_IN, which reads a note's blocks and measures through BLOCK_IN and
 * MEASURE_IN. Every member is left_off or defaulted, so {} or [] gives an empty area.
 */
#include "docx_layout/wire/note_area_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// The blocks and the measures are read as two separate lists, each on its own.
constinit const json::RecordCodec<NoteItemIn, 7> NOTE_ITEM_IN = json::record<NoteItemIn>(
    "NoteItemIn", json::field<&NoteItemIn::id>("id", json::I64).left_off(),
    json::field<&NoteItemIn::blocks>("blocks", BLOCK_IN).defaulted(),
    json::field<&NoteItemIn::measures>("measures", MEASURE_IN).defaulted(),
    json::field<&NoteItemIn::height>("height", json::F64).left_off(),
    json::field<&NoteItemIn::anchor_doc_start>("anchorDocStart", json::I64).left_off(),
    json::field<&NoteItemIn::anchor_doc_end>("anchorDocEnd", json::I64).left_off(),
    json::field<&NoteItemIn::display_label>("displayLabel", json::STR).left_off());

// A separator uses the same codec as each note, so it too may carry blocks, measures and a height.
constinit const json::RecordCodec<NoteAreaIn, 7> NOTE_AREA_IN = json::record<NoteAreaIn>(
    "NoteAreaIn", json::field<&NoteAreaIn::kind>("kind", json::STR).left_off(),
    json::field<&NoteAreaIn::y>("y", json::F64).left_off(),
    json::field<&NoteAreaIn::height>("height", json::F64).left_off(),
    json::field<&NoteAreaIn::columns>("columns", json::U64).left_off(),
    json::field<&NoteAreaIn::section_id>("sectionId", json::STR).left_off(),
    json::field<&NoteAreaIn::separator>("separator", NOTE_ITEM_IN).left_off(),
    json::field<&NoteAreaIn::notes>("notes", NOTE_ITEM_IN).defaulted());

}  // namespace docx_layout
