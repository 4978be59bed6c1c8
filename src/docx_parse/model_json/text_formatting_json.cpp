#include "docx_parse/model_json/text_formatting_json.hpp"

#include "docx_parse/model_json/color_json.hpp"
#include "docx_parse/model_json/text_effects_json.hpp"

namespace docx_parse {

namespace json = platform::json;

constinit const json::RecordCodec<UnderlineValue, 2> UNDERLINE_VALUE = json::record<UnderlineValue>(
    "UnderlineValue", json::field<&UnderlineValue::style>("style", json::STR),
    json::field<&UnderlineValue::color>("color", COLOR_VALUE));

using Fonts = FontFamily;
constinit const json::RecordCodec<Fonts, 9> FONT_FAMILY = json::record<Fonts>(
    "FontFamily", json::field<&Fonts::ascii>("ascii", json::STR),
    json::field<&Fonts::hAnsi>("hAnsi", json::STR),
    json::field<&Fonts::eastAsia>("eastAsia", json::STR), json::field<&Fonts::cs>("cs", json::STR),
    json::field<&Fonts::asciiTheme>("asciiTheme", json::STR),
    json::field<&Fonts::hAnsiTheme>("hAnsiTheme", json::STR),
    json::field<&Fonts::eastAsiaTheme>("eastAsiaTheme", json::STR),
    json::field<&Fonts::csTheme>("csTheme", json::STR),
    json::field<&Fonts::hint>("hint", json::STR));

constinit const json::RecordCodec<RunLanguage, 3> RUN_LANGUAGE =
    json::record<RunLanguage>("RunLanguage", json::field<&RunLanguage::latin>("latin", json::STR),
                              json::field<&RunLanguage::eastAsia>("eastAsia", json::STR),
                              json::field<&RunLanguage::bidi>("bidi", json::STR));

using Run = TextFormatting;
constinit const json::RecordCodec<Run, 34> TEXT_FORMATTING = json::record<Run>(
    "TextFormatting", json::field<&Run::bold>("bold", json::BOOL),
    json::field<&Run::boldCs>("boldCs", json::BOOL),
    json::field<&Run::italic>("italic", json::BOOL),
    json::field<&Run::italicCs>("italicCs", json::BOOL),
    json::field<&Run::underline>("underline", UNDERLINE_VALUE),
    json::field<&Run::strike>("strike", json::BOOL),
    json::field<&Run::doubleStrike>("doubleStrike", json::BOOL),
    json::field<&Run::vertAlign>("vertAlign", json::STR),
    json::field<&Run::smallCaps>("smallCaps", json::BOOL),
    json::field<&Run::allCaps>("allCaps", json::BOOL),
    json::field<&Run::hidden>("hidden", json::BOOL), json::field<&Run::color>("color", COLOR_VALUE),
    json::field<&Run::highlight>("highlight", json::STR),
    json::field<&Run::shading>("shading", SHADING_PROPERTIES),
    json::field<&Run::fontSize>("fontSize", json::F64),
    json::field<&Run::fontSizeCs>("fontSizeCs", json::F64),
    json::field<&Run::fontFamily>("fontFamily", FONT_FAMILY),
    json::field<&Run::language>("language", RUN_LANGUAGE),
    json::field<&Run::spacing>("spacing", json::F64),
    json::field<&Run::position>("position", json::F64),
    json::field<&Run::scale>("scale", json::F64), json::field<&Run::kerning>("kerning", json::F64),
    json::field<&Run::effect>("effect", json::STR),
    json::field<&Run::emphasisMark>("emphasisMark", json::STR),
    json::field<&Run::emboss>("emboss", json::BOOL),
    json::field<&Run::imprint>("imprint", json::BOOL),
    json::field<&Run::outline>("outline", json::BOOL),
    json::field<&Run::shadow>("shadow", json::BOOL),
    json::field<&Run::modernEffects>("modernEffects", TEXT_MODERN_EFFECTS),
    json::field<&Run::rtl>("rtl", json::BOOL), json::field<&Run::cs>("cs", json::BOOL),
    json::field<&Run::snapToGrid>("snapToGrid", json::BOOL),
    json::field<&Run::styleId>("styleId", json::STR),
    json::field<&Run::extraElements>("extraElements", json::STR).extension());

}  // namespace docx_parse
