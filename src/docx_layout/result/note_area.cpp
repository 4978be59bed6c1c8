/*
 * Gives the JSON form of a page's note area and the notes in it, one field per member, each under
 * its camelCase key.
 */
#include "docx_layout/result/note_area.hpp"

namespace docx_layout {

namespace json = platform::json;

// A note's blocks and measures pass through JSON_VALUE, so each element stays an unread value
// tree; the 9 in the type is the field count and rises with each member added.
constinit const json::RecordCodec<NoteItem, 9> NOTE_ITEM = json::record<NoteItem>(
    "NoteItem", json::field<&NoteItem::kind>("kind", json::STR),
    json::field<&NoteItem::id>("id", json::I64),
    json::field<&NoteItem::display_label>("displayLabel", json::STR),
    json::field<&NoteItem::blocks>("blocks", json::JSON_VALUE),
    json::field<&NoteItem::measures>("measures", json::JSON_VALUE),
    json::field<&NoteItem::height>("height", json::F64),
    json::field<&NoteItem::anchor_doc_start>("anchorDocStart", json::I64),
    json::field<&NoteItem::anchor_doc_end>("anchorDocEnd", json::I64),
    json::field<&NoteItem::custom_mark_follows>("customMarkFollows", json::BOOL));

// NOTE_ITEM serves both the lone separator and the notes list, so one note shape describes both.
constinit const json::RecordCodec<NoteArea, 9> NOTE_AREA = json::record<NoteArea>(
    "NoteArea", json::field<&NoteArea::page_index>("pageIndex", json::U64),
    json::field<&NoteArea::section_id>("sectionId", json::STR),
    json::field<&NoteArea::kind>("kind", json::STR),
    json::field<&NoteArea::placement>("placement", json::STR),
    json::field<&NoteArea::y>("y", json::F64), json::field<&NoteArea::height>("height", json::F64),
    json::field<&NoteArea::columns>("columns", json::U64),
    json::field<&NoteArea::separator>("separator", NOTE_ITEM),
    json::field<&NoteArea::notes>("notes", NOTE_ITEM));

}  // namespace docx_layout
