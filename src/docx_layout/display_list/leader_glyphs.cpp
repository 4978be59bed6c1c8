/*
 * Binds the eleven optional members of LeaderGlyphMetadata to camelCase JSON keys, so a leader
 * reads and writes as one object.
 */
#include "docx_layout/display_list/leader_glyphs.hpp"

namespace docx_layout {

namespace json = platform::json;
using Leader = LeaderGlyphMetadata;

// Every field is left_off, as every member is optional; count is read as a full unsigned 64-bit
// value while fontId is limited to 32 bits, and lengths go through DISPLAY_NUMBER.
constinit const json::RecordCodec<Leader, 11> LEADER_GLYPHS = json::record<Leader>(
    "LeaderGlyphMetadata", json::field<&Leader::glyph>("glyph", json::STR).left_off(),
    json::field<&Leader::count>("count", json::U64).left_off(),
    json::field<&Leader::x>("x", DISPLAY_NUMBER).left_off(),
    json::field<&Leader::baseline_y>("baselineY", DISPLAY_NUMBER).left_off(),
    json::field<&Leader::advance>("advance", DISPLAY_NUMBER).left_off(),
    json::field<&Leader::width>("width", DISPLAY_NUMBER).left_off(),
    json::field<&Leader::font>("font", json::STR).left_off(),
    json::field<&Leader::font_id>("fontId", json::U32).left_off(),
    json::field<&Leader::size>("size", DISPLAY_NUMBER).left_off(),
    json::field<&Leader::color>("color", json::STR).left_off(),
    json::field<&Leader::rtl>("rtl", json::BOOL).left_off());

}  // namespace docx_layout
