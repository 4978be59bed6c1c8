/*
 * Defines the JSON codecs for a colour value and for shading. Shading nests the colour codec for
 * both its colour and its fill.
 */
#include "docx_parse/model_json/color_json.hpp"

namespace docx_parse {

namespace json = platform::json;

// Field order fixes the array positions: rgb, themeColor, themeTint, themeShade and auto come
// first. Only the four adjustment numbers, marked left_off, may be dropped from the end.
constinit const json::RecordCodec<ColorValue, 9> COLOR_VALUE = json::record<ColorValue>(
    "ColorValue", json::field<&ColorValue::rgb>("rgb", json::STR),
    json::field<&ColorValue::themeColor>("themeColor", json::STR),
    json::field<&ColorValue::themeTint>("themeTint", json::STR),
    json::field<&ColorValue::themeShade>("themeShade", json::STR),
    json::field<&ColorValue::auto_>("auto", json::BOOL),
    json::field<&ColorValue::luminanceModulation>("luminanceModulation", json::F64).left_off(),
    json::field<&ColorValue::luminanceOffset>("luminanceOffset", json::F64).left_off(),
    json::field<&ColorValue::saturationModulation>("saturationModulation", json::F64).left_off(),
    json::field<&ColorValue::alpha>("alpha", json::F64).left_off());

using Shading = ShadingProperties;
constinit const json::RecordCodec<Shading, 3> SHADING_PROPERTIES =
    json::record<Shading>("ShadingProperties", json::field<&Shading::color>("color", COLOR_VALUE),
                          json::field<&Shading::fill>("fill", COLOR_VALUE),
                          json::field<&Shading::pattern>("pattern", json::STR));

}  // namespace docx_parse
