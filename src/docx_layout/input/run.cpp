/*
 * Reads and writes a paragraph's runs. Each formatted kind has its own record codec that flattens
 * RUN_ATTRS into the same object. RUN_KINDS chooses a codec by the "kind" key, and its
 * alternatives follow RunKind's order. RUN then applies that union to Run's single member.
 */
#include "docx_layout/input/run.hpp"

namespace docx_layout {

namespace json = platform::json;

// The attributes come first in each formatted kind, so they are written
// before the run's own keys.
constinit const json::RecordCodec<TextRun, 5> TEXT_RUN = json::record<TextRun>(
    "TextRun", json::flatten<&TextRun::attrs>(RUN_ATTRS),
    json::field<&TextRun::text>("text", json::STR),
    json::field<&TextRun::pm_start>("pmStart", json::F64),
    json::field<&TextRun::pm_end>("pmEnd", json::F64),
    json::field<&TextRun::inline_sdt_widget>("inlineSdtWidget", json::JSON_VALUE));

// The tab's "width" is taken as measured, with no recomputation from tab stops. "leaderGlyphs" is
// carried as raw JSON.
constinit const json::RecordCodec<TabRun, 5> TAB_RUN =
    json::record<TabRun>("TabRun", json::flatten<&TabRun::attrs>(RUN_ATTRS),
                         json::field<&TabRun::pm_start>("pmStart", json::F64),
                         json::field<&TabRun::pm_end>("pmEnd", json::F64),
                         json::field<&TabRun::width>("width", json::F64),
                         json::field<&TabRun::leader_glyphs>("leaderGlyphs", json::JSON_VALUE));

// Carries no RunAttrs, only its range, so a line break has no formatting of its own.
constinit const json::RecordCodec<LineBreakRun, 2> LINE_BREAK_RUN = json::record<LineBreakRun>(
    "LineBreakRun", json::field<&LineBreakRun::pm_start>("pmStart", json::F64),
    json::field<&LineBreakRun::pm_end>("pmEnd", json::F64));

// Six keys of its own follow the flattened attributes. "rawType", "instruction" and "fallback" are
// boxed strings beside the plain "fieldType".
constinit const json::RecordCodec<FieldRun, 7> FIELD_RUN =
    json::record<FieldRun>("FieldRun", json::flatten<&FieldRun::attrs>(RUN_ATTRS),
                           json::field<&FieldRun::field_type>("fieldType", json::STR),
                           json::field<&FieldRun::raw_type>("rawType", json::STR),
                           json::field<&FieldRun::instruction>("instruction", json::STR),
                           json::field<&FieldRun::fallback>("fallback", json::STR),
                           json::field<&FieldRun::pm_start>("pmStart", json::F64),
                           json::field<&FieldRun::pm_end>("pmEnd", json::F64));

// Any kind but the five, "unsupported" itself included, is the unsupported
// run, written back under that name.
constinit const RunKindCodec RUN_KINDS =
    json::tagged<RunKind>("Run", "kind", json::alt("text", TEXT_RUN), json::alt("tab", TAB_RUN),
                          json::alt("image", IMAGE_RUN), json::alt("lineBreak", LINE_BREAK_RUN),
                          json::alt("field", FIELD_RUN),
                          json::alt("unsupported", json::UNIT<UnsupportedRun>).as_fallback());

// Wraps the tagged union so that it fills Run::kind. For example, {"kind": "tab", "width": 24}
// reads as a Run whose kind holds a TabRun with a width of 24.
constinit const RunCodec RUN = json::through_member<&Run::kind>(RUN_KINDS);

}  // namespace docx_layout
