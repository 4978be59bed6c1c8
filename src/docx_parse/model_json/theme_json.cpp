/*
 * Defines the codecs for a DrawingML theme: the colour scheme, the major and minor font sets, and
 * the theme that combines them with a colour map. Both maps go through text-map codecs whose
 * values are json::STR. The per-script fonts are a vector of pairs, which keeps their stored order
 * and can hold repeated keys. The colour map is a std::map, which keeps its keys sorted and
 * unique.
 */
#include "docx_parse/model_json/theme_json.hpp"

#include "platform/json/keyed_entries.hpp"

namespace docx_parse {

namespace json = platform::json;
using ooxml_drawingml::ColorScheme;
using ooxml_drawingml::FontScheme;
using ooxml_drawingml::Theme;
using ooxml_drawingml::ThemeFonts;

namespace {

using ScriptFonts = std::vector<std::pair<std::string, std::string>>;
// Local to this file: only THEME_FONTS and THEME use these two map codecs.
constinit const json::TextMapCodec<ScriptFonts, std::string> SCRIPT_FONTS{json::STR};
constinit const json::TextMapCodec<std::map<std::string, std::string>, std::string> COLOR_MAP{
    json::STR};

}  // namespace

using Scheme = ColorScheme;
// All twelve slots are plain texts with no nested codec.
constinit const json::RecordCodec<Scheme, 12> COLOR_SCHEME = json::record<Scheme>(
    "ColorScheme", json::field<&Scheme::dk1>("dk1", json::STR),
    json::field<&Scheme::lt1>("lt1", json::STR), json::field<&Scheme::dk2>("dk2", json::STR),
    json::field<&Scheme::lt2>("lt2", json::STR),
    json::field<&Scheme::accent1>("accent1", json::STR),
    json::field<&Scheme::accent2>("accent2", json::STR),
    json::field<&Scheme::accent3>("accent3", json::STR),
    json::field<&Scheme::accent4>("accent4", json::STR),
    json::field<&Scheme::accent5>("accent5", json::STR),
    json::field<&Scheme::accent6>("accent6", json::STR),
    json::field<&Scheme::hlink>("hlink", json::STR),
    json::field<&Scheme::folHlink>("folHlink", json::STR));

// latin, ea and cs are single texts, and fonts holds the per-script pairs through SCRIPT_FONTS.
constinit const json::RecordCodec<ThemeFonts, 4> THEME_FONTS = json::record<ThemeFonts>(
    "ThemeFonts", json::field<&ThemeFonts::latin>("latin", json::STR),
    json::field<&ThemeFonts::ea>("ea", json::STR), json::field<&ThemeFonts::cs>("cs", json::STR),
    json::field<&ThemeFonts::fonts>("fonts", SCRIPT_FONTS));

constinit const json::RecordCodec<FontScheme, 2> FONT_SCHEME = json::record<FontScheme>(
    "FontScheme", json::field<&FontScheme::majorFont>("majorFont", THEME_FONTS),
    json::field<&FontScheme::minorFont>("minorFont", THEME_FONTS));

// Only colorMap carries defaulted() and omit_empty(); name, colorScheme and fontScheme have no
// modifiers.
constinit const json::RecordCodec<Theme, 4> THEME = json::record<Theme>(
    "Theme", json::field<&Theme::name>("name", json::STR),
    json::field<&Theme::colorScheme>("colorScheme", COLOR_SCHEME),
    json::field<&Theme::fontScheme>("fontScheme", FONT_SCHEME),
    json::field<&Theme::colorMap>("colorMap", COLOR_MAP).defaulted().omit_empty());

}  // namespace docx_parse
