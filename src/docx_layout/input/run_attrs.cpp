/*
 * Defines the single codec for run formatting. It is never read as an object of its own: the text,
 * tab and field run codecs flatten it, so its keys are read from and written into the run's
 * object.
 */
#include "docx_layout/input/run_attrs.hpp"

namespace docx_layout {

namespace json = platform::json;

// Forty-three fields, listed in written order. Only "logicalOrder" (U64) and "bidiLevel" (U8, so 0
// to 255) are read as integers; ids such as "footnoteRefId" and "changeRevisionId" are doubles,
// and "commentIds" is a list of doubles. "underline", "fontSlots", "language" and "hyperlink" use
// nested record codecs, while "modernEffects" stays raw JSON. These keys share one object with
// each run's own keys, so a new key here must not reuse a name such as "text", "width",
// "fieldType" or "pmStart".
constinit const json::RecordCodec<RunAttrs, 43> RUN_ATTRS = json::record<RunAttrs>(
    "RunAttrs", json::field<&RunAttrs::bold>("bold", json::BOOL),
    json::field<&RunAttrs::italic>("italic", json::BOOL),
    json::field<&RunAttrs::underline>("underline", UNDERLINE_SPEC),
    json::field<&RunAttrs::strike>("strike", json::BOOL),
    json::field<&RunAttrs::color>("color", json::STR),
    json::field<&RunAttrs::highlight>("highlight", json::STR),
    json::field<&RunAttrs::font_family>("fontFamily", json::STR),
    json::field<&RunAttrs::font_slots>("fontSlots", RUN_FONT_SLOTS),
    json::field<&RunAttrs::font_size>("fontSize", json::F64),
    json::field<&RunAttrs::font_size_cs>("fontSizeCs", json::F64),
    json::field<&RunAttrs::bold_cs>("boldCs", json::BOOL),
    json::field<&RunAttrs::italic_cs>("italicCs", json::BOOL),
    json::field<&RunAttrs::complex_script>("complexScript", json::BOOL),
    json::field<&RunAttrs::language>("language", RUN_LANGUAGE_SLOTS),
    json::field<&RunAttrs::letter_spacing>("letterSpacing", json::F64),
    json::field<&RunAttrs::superscript>("superscript", json::BOOL),
    json::field<&RunAttrs::subscript>("subscript", json::BOOL),
    json::field<&RunAttrs::all_caps>("allCaps", json::BOOL),
    json::field<&RunAttrs::small_caps>("smallCaps", json::BOOL),
    json::field<&RunAttrs::position_px>("positionPx", json::F64),
    json::field<&RunAttrs::horizontal_scale>("horizontalScale", json::F64),
    json::field<&RunAttrs::kerning_min_pt>("kerningMinPt", json::F64),
    json::field<&RunAttrs::imprint>("imprint", json::BOOL),
    json::field<&RunAttrs::emboss>("emboss", json::BOOL),
    json::field<&RunAttrs::text_shadow>("textShadow", json::BOOL),
    json::field<&RunAttrs::text_outline>("textOutline", json::BOOL),
    json::field<&RunAttrs::emphasis_mark>("emphasisMark", json::STR),
    json::field<&RunAttrs::hidden>("hidden", json::BOOL),
    json::field<&RunAttrs::rtl>("rtl", json::BOOL),
    json::field<&RunAttrs::snap_to_grid>("snapToGrid", json::BOOL),
    json::field<&RunAttrs::text_effect>("textEffect", json::STR),
    json::field<&RunAttrs::modern_effects>("modernEffects", json::JSON_VALUE),
    json::field<&RunAttrs::hyperlink>("hyperlink", HYPERLINK_INFO),
    json::field<&RunAttrs::footnote_ref_id>("footnoteRefId", json::F64),
    json::field<&RunAttrs::endnote_ref_id>("endnoteRefId", json::F64),
    json::field<&RunAttrs::comment_ids>("commentIds", json::F64),
    json::field<&RunAttrs::is_insertion>("isInsertion", json::BOOL),
    json::field<&RunAttrs::is_deletion>("isDeletion", json::BOOL),
    json::field<&RunAttrs::change_author>("changeAuthor", json::STR),
    json::field<&RunAttrs::change_date>("changeDate", json::STR),
    json::field<&RunAttrs::change_revision_id>("changeRevisionId", json::F64),
    json::field<&RunAttrs::logical_order>("logicalOrder", json::U64),
    json::field<&RunAttrs::bidi_level>("bidiLevel", json::U8));

}  // namespace docx_layout
