#pragma once
// The two text kinds: a run the painter shapes from a CSS font, and a run
// already shaped into placed glyphs of a registered face.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/display_list/clip_rect.hpp"
#include "docx_layout/display_list/display_number.hpp"
#include "docx_layout/display_list/primitive_metadata.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct TextRunPrimitive {
    std::string text;
    DisplayNumber x, baseline_y, width;
    std::optional<ClipRect> paint_clip;
    std::string font;  // CSS font shorthand
    std::string color;
    std::optional<DisplayNumber> letter_spacing, word_spacing;
    std::optional<bool> rtl;
    std::optional<DisplayNumber> opacity, rotation_deg, horizontal_scale;
    bool all_caps = false;
    bool small_caps = false;
    bool hidden = false;
    std::optional<std::string> text_shadow;
    bool text_outline = false;
    std::optional<std::string> emphasis_mark, text_effect;
    PrimitiveMetadata metadata;  // its keys follow the kind's own
    bool operator==(const TextRunPrimitive&) const = default;
};

struct PlacedGlyph {
    std::uint32_t id = 0;
    double x = 0, y = 0;
    std::uint32_t cluster = 0;  // byte offset in the run's UTF-8 text
    double advance = 0;
    std::optional<std::uint64_t> logical_order;
    std::optional<std::uint8_t> bidi_level;
    bool operator==(const PlacedGlyph&) const = default;
};

struct GlyphRunPrimitive {
    std::uint32_t font_id = 0;
    double size = 0;
    std::string color;
    std::string text;
    std::vector<PlacedGlyph> glyphs;
    std::optional<ClipRect> paint_clip;
    std::optional<DisplayNumber> word_spacing;
    std::optional<bool> rtl;
    std::optional<DisplayNumber> opacity, rotation_deg, horizontal_scale;
    bool all_caps = false;
    bool small_caps = false;
    bool hidden = false;
    std::optional<std::string> text_shadow;
    bool text_outline = false;
    std::optional<std::string> emphasis_mark, text_effect;
    PrimitiveMetadata metadata;  // its keys follow the kind's own
    bool operator==(const GlyphRunPrimitive&) const = default;
};

namespace json_records {
namespace json = platform::json;
using TextRun = TextRunPrimitive;
inline constexpr auto TEXT_RUN =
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
inline constexpr auto PLACED_GLYPH = json::record<Glyph>(
    "PlacedGlyph", json::field<&Glyph::id>("id", json::U32), json::field<&Glyph::x>("x", json::F64),
    json::field<&Glyph::y>("y", json::F64), json::field<&Glyph::cluster>("cluster", json::U32),
    json::field<&Glyph::advance>("advance", json::F64),
    json::field<&Glyph::logical_order>("logicalOrder", json::U64).left_off(),
    json::field<&Glyph::bidi_level>("bidiLevel", json::U8).left_off());
inline constexpr auto PLACED_GLYPHS = json::list_of(PLACED_GLYPH);

using GlyphRun = GlyphRunPrimitive;
inline constexpr auto GLYPH_RUN =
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
}  // namespace json_records

using json_records::GLYPH_RUN;
using json_records::PLACED_GLYPH;
using json_records::TEXT_RUN;

}  // namespace docx_layout
