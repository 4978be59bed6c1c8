/*
 * Defines the codecs for run formatting: first the underline, the font slots and the languages,
 * then TEXT_FORMATTING, which nests them with colour, shading and the modern text effects codec.
 * The style sheet codecs reuse TEXT_FORMATTING for document defaults, style definitions and table
 * style overrides, so a key change here shows up in all of them. Colours go through COLOR_VALUE,
 * shading through SHADING_PROPERTIES, and effects through TEXT_MODERN_EFFECTS.
 */
#include "docx_parse/model_json/text_formatting_json.hpp"

#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/color_json.hpp"
#include "docx_parse/model_json/text_effects_json.hpp"

namespace docx_parse {

namespace json = platform::json;

// The underline's colour uses the same COLOR_VALUE codec as the run colour, not a plain text.
constinit const json::RecordCodec<UnderlineValue, 2> UNDERLINE_VALUE = json::record<UnderlineValue>(
    "UnderlineValue", json::field<&UnderlineValue::style>("style", json::STR),
    json::field<&UnderlineValue::color>("color", COLOR_VALUE));

using Fonts = FontFamily;
// The four direct font names and the four theme font names are separate keys, so a slot can hold
// both. hint and the extension-marked themeFilled follow them.
constinit const json::RecordCodec<Fonts, 10> FONT_FAMILY = json::record<Fonts>(
    "FontFamily", json::field<&Fonts::ascii>("ascii", json::STR),
    json::field<&Fonts::hAnsi>("hAnsi", json::STR),
    json::field<&Fonts::eastAsia>("eastAsia", json::STR), json::field<&Fonts::cs>("cs", json::STR),
    json::field<&Fonts::asciiTheme>("asciiTheme", json::STR),
    json::field<&Fonts::hAnsiTheme>("hAnsiTheme", json::STR),
    json::field<&Fonts::eastAsiaTheme>("eastAsiaTheme", json::STR),
    json::field<&Fonts::csTheme>("csTheme", json::STR),
    json::field<&Fonts::hint>("hint", json::STR),
    json::field<&Fonts::themeFilled>("themeFilled", json::STR).extension());

// Three language texts, one each for Latin, East Asian and bidirectional text, with no nested
// codec.
constinit const json::RecordCodec<RunLanguage, 3> RUN_LANGUAGE =
    json::record<RunLanguage>("RunLanguage", json::field<&RunLanguage::latin>("latin", json::STR),
                              json::field<&RunLanguage::eastAsia>("eastAsia", json::STR),
                              json::field<&RunLanguage::bidi>("bidi", json::STR));

using RunFormat = TextFormatting;
// Thirty-five entries: thirty-three plain ones, then extraElements and keptAttributes, both
// extension-marked. The boolean outline and shadow keys are distinct from the records of the same
// names inside modernEffects. highlight stays a text while color goes through COLOR_VALUE. bold,
// italic and fontSize each have a separate Cs twin.
constinit const json::RecordCodec<RunFormat, 35> TEXT_FORMATTING = json::record<RunFormat>(
    "TextFormatting", json::field<&RunFormat::bold>("bold", json::BOOL),
    json::field<&RunFormat::boldCs>("boldCs", json::BOOL),
    json::field<&RunFormat::italic>("italic", json::BOOL),
    json::field<&RunFormat::italicCs>("italicCs", json::BOOL),
    json::field<&RunFormat::underline>("underline", UNDERLINE_VALUE),
    json::field<&RunFormat::strike>("strike", json::BOOL),
    json::field<&RunFormat::doubleStrike>("doubleStrike", json::BOOL),
    json::field<&RunFormat::vertAlign>("vertAlign", json::STR),
    json::field<&RunFormat::smallCaps>("smallCaps", json::BOOL),
    json::field<&RunFormat::allCaps>("allCaps", json::BOOL),
    json::field<&RunFormat::hidden>("hidden", json::BOOL),
    json::field<&RunFormat::color>("color", COLOR_VALUE),
    json::field<&RunFormat::highlight>("highlight", json::STR),
    json::field<&RunFormat::shading>("shading", SHADING_PROPERTIES),
    json::field<&RunFormat::fontSize>("fontSize", json::F64),
    json::field<&RunFormat::fontSizeCs>("fontSizeCs", json::F64),
    json::field<&RunFormat::fontFamily>("fontFamily", FONT_FAMILY),
    json::field<&RunFormat::language>("language", RUN_LANGUAGE),
    json::field<&RunFormat::spacing>("spacing", json::F64),
    json::field<&RunFormat::position>("position", json::F64),
    json::field<&RunFormat::scale>("scale", json::F64),
    json::field<&RunFormat::kerning>("kerning", json::F64),
    json::field<&RunFormat::effect>("effect", json::STR),
    json::field<&RunFormat::emphasisMark>("emphasisMark", json::STR),
    json::field<&RunFormat::emboss>("emboss", json::BOOL),
    json::field<&RunFormat::imprint>("imprint", json::BOOL),
    json::field<&RunFormat::outline>("outline", json::BOOL),
    json::field<&RunFormat::shadow>("shadow", json::BOOL),
    json::field<&RunFormat::modernEffects>("modernEffects", TEXT_MODERN_EFFECTS),
    json::field<&RunFormat::rtl>("rtl", json::BOOL), json::field<&RunFormat::cs>("cs", json::BOOL),
    json::field<&RunFormat::snapToGrid>("snapToGrid", json::BOOL),
    json::field<&RunFormat::styleId>("styleId", json::STR),
    json::field<&RunFormat::extraElements>("extraElements", json::STR).extension(),
    json::field<&RunFormat::keptAttributes>("keptAttributes", KEPT_ATTRIBUTES).extension());

}  // namespace docx_parse
