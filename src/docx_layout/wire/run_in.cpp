/*
 * Builds the run codecs: one record per kind, then RUN_IN_KINDS, which picks a kind by the tag
 * under KIND_KEY, then RUN_IN, which stores the chosen kind in RunIn::kind. The text, tab and
 * field records also flatten RUN_ATTRS_IN, while line breaks and leader glyphs are plain records.
 */
#include "docx_layout/wire/run_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// In array form [".", 12, 4.5] gives glyph, count and advance, leaving font, fontSize and color
// unset.
constinit const json::RecordCodec<LeaderGlyphIn, 6> LEADER_GLYPH_IN = json::record<LeaderGlyphIn>(
    "LeaderGlyphIn", json::field<&LeaderGlyphIn::glyph>("glyph", json::STR).left_off(),
    json::field<&LeaderGlyphIn::count>("count", json::U64).left_off(),
    json::field<&LeaderGlyphIn::advance>("advance", json::F64).left_off(),
    json::field<&LeaderGlyphIn::font>("font", json::STR).left_off(),
    json::field<&LeaderGlyphIn::font_size>("fontSize", json::F64).left_off(),
    json::field<&LeaderGlyphIn::color>("color", json::STR).left_off());

// A run's own keys are read first; the attributes' refusals come after them.
constinit const json::RecordCodec<TextRunIn, 4> TEXT_RUN_IN = json::record<TextRunIn>(
    "TextRunIn", json::field<&TextRunIn::text>("text", json::STR).defaulted(),
    json::field<&TextRunIn::pm_start>("pmStart", json::I64),
    json::field<&TextRunIn::pm_end>("pmEnd", json::I64),
    json::flatten<&TextRunIn::attrs>(RUN_ATTRS_IN));

// A tab's leaderGlyphs is a single nested record, not a list.
constinit const json::RecordCodec<TabRunIn, 5> TAB_RUN_IN = json::record<TabRunIn>(
    "TabRunIn", json::field<&TabRunIn::pm_start>("pmStart", json::I64),
    json::field<&TabRunIn::pm_end>("pmEnd", json::I64),
    json::field<&TabRunIn::width>("width", json::F64),
    json::field<&TabRunIn::leader_glyphs>("leaderGlyphs", LEADER_GLYPH_IN),
    json::flatten<&TabRunIn::attrs>(RUN_ATTRS_IN));

// Both ends may be missing or null, so {} and [] each read as a line break with no source range.
constinit const json::RecordCodec<LineBreakRunIn, 2> LINE_BREAK_RUN_IN =
    json::record<LineBreakRunIn>(
        "LineBreakRunIn", json::field<&LineBreakRunIn::pm_start>("pmStart", json::I64).left_off(),
        json::field<&LineBreakRunIn::pm_end>("pmEnd", json::I64).left_off());

constinit const json::RecordCodec<FieldRunIn, 7> FIELD_RUN_IN = json::record<FieldRunIn>(
    "FieldRunIn", json::field<&FieldRunIn::field_type>("fieldType", json::STR),
    json::field<&FieldRunIn::raw_type>("rawType", json::STR),
    json::field<&FieldRunIn::instruction>("instruction", json::STR),
    json::field<&FieldRunIn::fallback>("fallback", json::STR),
    json::field<&FieldRunIn::pm_start>("pmStart", json::I64),
    json::field<&FieldRunIn::pm_end>("pmEnd", json::I64),
    json::flatten<&FieldRunIn::attrs>(RUN_ATTRS_IN));

// The alternatives follow RunInKind's order, and a buffered run's kind may be its position, so
// adding or moving one here has to match the variant; unsupported_alt() stands last, after every
// named kind.
constinit const RunInKindCodec RUN_IN_KINDS = json::tagged<RunInKind>(
    "RunIn", KIND_KEY, json::alt("text", TEXT_RUN_IN), json::alt("tab", TAB_RUN_IN),
    json::alt("image", IMAGE_RUN_IN), json::alt("lineBreak", LINE_BREAK_RUN_IN),
    json::alt("field", FIELD_RUN_IN), unsupported_alt());

constinit const RunInCodec RUN_IN = json::through_member<&RunIn::kind>(RUN_IN_KINDS);

}  // namespace docx_layout
