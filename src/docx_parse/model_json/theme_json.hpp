#pragma once
// The JSON form of the document theme: its name, the twelve scheme colours
// (always all written), the major and minor fonts with their per-script
// typefaces, and the colour map (left out when empty). Both maps are text
// maps: stored order in text, byte order in the value tree.

#include "ooxml_drawingml/theme/theme.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<ooxml_drawingml::ColorScheme, 12> COLOR_SCHEME;
extern const platform::json::RecordCodec<ooxml_drawingml::ThemeFonts, 4> THEME_FONTS;
extern const platform::json::RecordCodec<ooxml_drawingml::FontScheme, 2> FONT_SCHEME;
extern const platform::json::RecordCodec<ooxml_drawingml::Theme, 4> THEME;

}  // namespace docx_parse
