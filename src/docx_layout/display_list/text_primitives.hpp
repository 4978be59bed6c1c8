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

extern const platform::json::RecordCodec<TextRunPrimitive, 21> TEXT_RUN_PRIMITIVE;
extern const platform::json::RecordCodec<PlacedGlyph, 7> PLACED_GLYPH;
extern const platform::json::RecordCodec<GlyphRunPrimitive, 19> GLYPH_RUN;

}  // namespace docx_layout
