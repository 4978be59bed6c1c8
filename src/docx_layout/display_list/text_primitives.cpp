/*
 * Builds the JSON codecs for the two text primitives of the display list, plus the per-glyph
 * record the glyph run holds. A text run is drawn from its text with a named font; a glyph run is
 * drawn from placed glyphs with a numeric font id and size. Both run codecs flatten
 * PrimitiveMetadata into the same object after their own keys and accept objects only. In both,
 * the caps, hidden and outline flags default to false and are left out when false, and every other
 * key of the run's own is required.
 */
#include "docx_layout/display_list/text_primitives.hpp"

namespace docx_layout {

namespace json = platform::json;

using TextRun = TextRunPrimitive;
// Holds 21 entries: twenty keys of the run's own, then the flattened metadata as one entry whose
// optional keys follow textEffect in the same object.
constinit const json::RecordCodec<TextRun, 21> TEXT_RUN_PRIMITIVE =
    json::record<TextRun>(
        "TextRunPrimitive", json::field<&TextRun::text>("text", json::STR),
        json::field<&TextRun::x>("x", DISPLAY_NUMBER),
        json::field<&TextRun::baseline_y>("baselineY", DISPLAY_NUMBER),
        json::field<&TextRun::width>("width", DISPLAY_NUMBER),
        json::field<&TextRun::paint_clip>("paintClip", CLIP_RECT),
        json::field<&TextRun::font>("font", json::STR),
        json::field<&TextRun::color>("color", json::STR),
        json::field<&TextRun::letter_spacing>("letterSpacing", DISPLAY_NUMBER),
        json::field<&TextRun::word_spacing>("wordSpacing", DISPLAY_NUMBER),
        json::field<&TextRun::rtl>("rtl", json::BOOL),
        json::field<&TextRun::opacity>("opacity", DISPLAY_NUMBER),
        json::field<&TextRun::rotation_deg>("rotationDeg", DISPLAY_NUMBER),
        json::field<&TextRun::horizontal_scale>("horizontalScale", DISPLAY_NUMBER),
        json::field<&TextRun::all_caps>("allCaps", json::BOOL).defaulted().omit_false(),
        json::field<&TextRun::small_caps>("smallCaps", json::BOOL).defaulted().omit_false(),
        json::field<&TextRun::hidden>("hidden", json::BOOL).defaulted().omit_false(),
        json::field<&TextRun::text_shadow>("textShadow", json::STR),
        json::field<&TextRun::text_outline>("textOutline", json::BOOL).defaulted().omit_false(),
        json::field<&TextRun::emphasis_mark>("emphasisMark", json::STR),
        json::field<&TextRun::text_effect>("textEffect", json::STR),
        json::flatten<&TextRun::metadata>(PRIMITIVE_METADATA))
        .objects_only();

using Glyph = PlacedGlyph;
// Positions and advance are plain doubles rather than DisplayNumber. logicalOrder and bidiLevel
// are the only keys that may be left off, and bidiLevel must fit in 8 bits.
constinit const json::RecordCodec<Glyph, 7> PLACED_GLYPH = json::record<Glyph>(
    "PlacedGlyph", json::field<&Glyph::id>("id", json::U32), json::field<&Glyph::x>("x", json::F64),
    json::field<&Glyph::y>("y", json::F64), json::field<&Glyph::cluster>("cluster", json::U32),
    json::field<&Glyph::advance>("advance", json::F64),
    json::field<&Glyph::logical_order>("logicalOrder", json::U64).left_off(),
    json::field<&Glyph::bidi_level>("bidiLevel", json::U8).left_off());

using GlyphRun = GlyphRunPrimitive;
// Unlike a text run, a glyph run has no x, baseline, width, font name or letter spacing of its
// own, because each glyph carries its own x, y and advance. Its 18 own keys plus the flattened
// metadata make 19 entries.
constinit const json::RecordCodec<GlyphRun, 19> GLYPH_RUN =
    json::record<GlyphRun>(
        "GlyphRunPrimitive", json::field<&GlyphRun::font_id>("fontId", json::U32),
        json::field<&GlyphRun::size>("size", json::F64),
        json::field<&GlyphRun::color>("color", json::STR),
        json::field<&GlyphRun::text>("text", json::STR),
        json::field<&GlyphRun::glyphs>("glyphs", PLACED_GLYPH),
        json::field<&GlyphRun::paint_clip>("paintClip", CLIP_RECT),
        json::field<&GlyphRun::word_spacing>("wordSpacing", DISPLAY_NUMBER),
        json::field<&GlyphRun::rtl>("rtl", json::BOOL),
        json::field<&GlyphRun::opacity>("opacity", DISPLAY_NUMBER),
        json::field<&GlyphRun::rotation_deg>("rotationDeg", DISPLAY_NUMBER),
        json::field<&GlyphRun::horizontal_scale>("horizontalScale", DISPLAY_NUMBER),
        json::field<&GlyphRun::all_caps>("allCaps", json::BOOL).defaulted().omit_false(),
        json::field<&GlyphRun::small_caps>("smallCaps", json::BOOL).defaulted().omit_false(),
        json::field<&GlyphRun::hidden>("hidden", json::BOOL).defaulted().omit_false(),
        json::field<&GlyphRun::text_shadow>("textShadow", json::STR),
        json::field<&GlyphRun::text_outline>("textOutline", json::BOOL).defaulted().omit_false(),
        json::field<&GlyphRun::emphasis_mark>("emphasisMark", json::STR),
        json::field<&GlyphRun::text_effect>("textEffect", json::STR),
        json::flatten<&GlyphRun::metadata>(PRIMITIVE_METADATA))
        .objects_only();

}  // namespace docx_layout
