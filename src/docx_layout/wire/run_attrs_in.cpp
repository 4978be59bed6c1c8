/*
 * Binds the run formatting records to their keys. The text, tab and field run codecs flatten
 * RUN_ATTRS_IN into themselves, so its keys sit in the same JSON object as a run's own keys such
 * as text, pmStart and width. HYPERLINK_IN and RUN_LANGUAGE_IN are read as nested values under the
 * hyperlink and language keys.
 */
#include "docx_layout/wire/run_attrs_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// All six link fields may be missing or null, so {"href": "#top"} gives a link whose other five
// fields are unset; the array form runs href, noDefaultStyle, tooltip, target, history,
// docLocation.
constinit const json::RecordCodec<HyperlinkIn, 6> HYPERLINK_IN = json::record<HyperlinkIn>(
    "HyperlinkIn", json::field<&HyperlinkIn::href>("href", json::STR).left_off(),
    json::field<&HyperlinkIn::no_default_style>("noDefaultStyle", json::BOOL).left_off(),
    json::field<&HyperlinkIn::tooltip>("tooltip", json::STR).left_off(),
    json::field<&HyperlinkIn::target>("target", json::STR).left_off(),
    json::field<&HyperlinkIn::history>("history", json::BOOL).left_off(),
    json::field<&HyperlinkIn::doc_location>("docLocation", json::STR).left_off());

// One tag per script slot, each optional: {"eastAsia": "ja-JP"} sets only east_asia and leaves
// latin and bidi unset.
constinit const json::RecordCodec<RunLanguageIn, 3> RUN_LANGUAGE_IN = json::record<RunLanguageIn>(
    "RunLanguageIn", json::field<&RunLanguageIn::latin>("latin", json::STR).left_off(),
    json::field<&RunLanguageIn::east_asia>("eastAsia", json::STR).left_off(),
    json::field<&RunLanguageIn::bidi>("bidi", json::STR).left_off());

// Underline and modernEffects take any JSON value and keep it unparsed; commentIds reads each list
// entry as a signed 64-bit integer, logicalOrder as an unsigned 64-bit one and bidiLevel as an
// unsigned 8-bit one. The footnote, endnote and change revision ids are signed too, so a negative
// id is read as given.
constinit const json::RecordCodec<RunAttrsIn, 38> RUN_ATTRS_IN = json::record<RunAttrsIn>(
    "RunAttrsIn", json::field<&RunAttrsIn::bold>("bold", json::BOOL),
    json::field<&RunAttrsIn::italic>("italic", json::BOOL),
    json::field<&RunAttrsIn::underline>("underline", json::JSON_VALUE),
    json::field<&RunAttrsIn::strike>("strike", json::BOOL),
    json::field<&RunAttrsIn::color>("color", json::STR),
    json::field<&RunAttrsIn::highlight>("highlight", json::STR),
    json::field<&RunAttrsIn::font_family>("fontFamily", json::STR),
    json::field<&RunAttrsIn::font_size>("fontSize", json::F64),
    json::field<&RunAttrsIn::letter_spacing>("letterSpacing", json::F64),
    json::field<&RunAttrsIn::superscript>("superscript", json::BOOL),
    json::field<&RunAttrsIn::subscript>("subscript", json::BOOL),
    json::field<&RunAttrsIn::all_caps>("allCaps", json::BOOL),
    json::field<&RunAttrsIn::small_caps>("smallCaps", json::BOOL),
    json::field<&RunAttrsIn::position_px>("positionPx", json::F64),
    json::field<&RunAttrsIn::horizontal_scale>("horizontalScale", json::F64),
    json::field<&RunAttrsIn::kerning_min_pt>("kerningMinPt", json::F64),
    json::field<&RunAttrsIn::imprint>("imprint", json::BOOL),
    json::field<&RunAttrsIn::emboss>("emboss", json::BOOL),
    json::field<&RunAttrsIn::text_shadow>("textShadow", json::BOOL),
    json::field<&RunAttrsIn::text_outline>("textOutline", json::BOOL),
    json::field<&RunAttrsIn::emphasis_mark>("emphasisMark", json::STR),
    json::field<&RunAttrsIn::hidden>("hidden", json::BOOL),
    json::field<&RunAttrsIn::rtl>("rtl", json::BOOL),
    json::field<&RunAttrsIn::text_effect>("textEffect", json::STR),
    json::field<&RunAttrsIn::modern_effects>("modernEffects", json::JSON_VALUE),
    json::field<&RunAttrsIn::footnote_ref_id>("footnoteRefId", json::I64),
    json::field<&RunAttrsIn::endnote_ref_id>("endnoteRefId", json::I64),
    json::field<&RunAttrsIn::comment_ids>("commentIds", json::I64),
    json::field<&RunAttrsIn::is_insertion>("isInsertion", json::BOOL),
    json::field<&RunAttrsIn::is_deletion>("isDeletion", json::BOOL),
    json::field<&RunAttrsIn::change_author>("changeAuthor", json::STR),
    json::field<&RunAttrsIn::change_date>("changeDate", json::STR),
    json::field<&RunAttrsIn::change_revision_id>("changeRevisionId", json::I64),
    json::field<&RunAttrsIn::hyperlink>("hyperlink", HYPERLINK_IN),
    json::field<&RunAttrsIn::inline_sdt_widget>("inlineSdtWidget", INLINE_SDT_WIDGET),
    json::field<&RunAttrsIn::language>("language", RUN_LANGUAGE_IN),
    json::field<&RunAttrsIn::logical_order>("logicalOrder", json::U64),
    json::field<&RunAttrsIn::bidi_level>("bidiLevel", json::U8));

}  // namespace docx_layout
