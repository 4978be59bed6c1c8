/*
 * Defines the codecs for a run's modern text effects, nesting outward from single effects to
 * TEXT_MODERN_EFFECTS, which holds one of each. Every colour in these records is a plain json::STR
 * rather than the COLOR_VALUE codec used for run colours. All radii, distances, directions,
 * angles, positions, widths and opacities are F64 numbers. The gradient stop codec precedes the
 * fill that names it, and each effect codec precedes the record that combines them.
 */
#include "docx_parse/model_json/text_effects_json.hpp"

namespace docx_parse {

namespace json = platform::json;

constinit const json::RecordCodec<TextGlow, 2> TEXT_GLOW =
    json::record<TextGlow>("TextGlow", json::field<&TextGlow::color>("color", json::STR),
                           json::field<&TextGlow::radius>("radius", json::F64));

// The shadow's direction is a separate F64 entry beside distance and blurRadius.
constinit const json::RecordCodec<TextShadow, 4> TEXT_SHADOW =
    json::record<TextShadow>("TextShadow", json::field<&TextShadow::color>("color", json::STR),
                             json::field<&TextShadow::blurRadius>("blurRadius", json::F64),
                             json::field<&TextShadow::distance>("distance", json::F64),
                             json::field<&TextShadow::direction>("direction", json::F64));

using Reflection = TextReflection;
// startOpacity and endOpacity are separate numbers, so the reflection keeps both ends of its fade
// under their own keys.
constinit const json::RecordCodec<Reflection, 5> TEXT_REFLECTION = json::record<Reflection>(
    "TextReflection", json::field<&Reflection::blurRadius>("blurRadius", json::F64),
    json::field<&Reflection::startOpacity>("startOpacity", json::F64),
    json::field<&Reflection::endOpacity>("endOpacity", json::F64),
    json::field<&Reflection::distance>("distance", json::F64),
    json::field<&Reflection::direction>("direction", json::F64));

using Stop = TextGradientStop;
constinit const json::RecordCodec<Stop, 2> TEXT_GRADIENT_STOP =
    json::record<Stop>("TextGradientStop", json::field<&Stop::position>("position", json::F64),
                       json::field<&Stop::color>("color", json::STR));

// kind, color and angle sit beside stops in one record. stops is given the single-stop codec
// above, which is the only nested codec here.
constinit const json::RecordCodec<TextFill, 4> TEXT_FILL =
    json::record<TextFill>("TextFill", json::field<&TextFill::kind>("kind", json::STR),
                           json::field<&TextFill::color>("color", json::STR),
                           json::field<&TextFill::angle>("angle", json::F64),
                           json::field<&TextFill::stops>("stops", TEXT_GRADIENT_STOP));

// noFill is a separate boolean beside color, width and dash.
constinit const json::RecordCodec<TextOutline, 4> TEXT_OUTLINE =
    json::record<TextOutline>("TextOutline", json::field<&TextOutline::color>("color", json::STR),
                              json::field<&TextOutline::width>("width", json::F64),
                              json::field<&TextOutline::dash>("dash", json::STR),
                              json::field<&TextOutline::noFill>("noFill", json::BOOL));

using Effects = TextModernEffects;
// The five effects plus written, which is the only extension entry.
constinit const json::RecordCodec<Effects, 6> TEXT_MODERN_EFFECTS =
    json::record<Effects>("TextModernEffects", json::field<&Effects::glow>("glow", TEXT_GLOW),
                          json::field<&Effects::shadow>("shadow", TEXT_SHADOW),
                          json::field<&Effects::reflection>("reflection", TEXT_REFLECTION),
                          json::field<&Effects::textFill>("textFill", TEXT_FILL),
                          json::field<&Effects::textOutline>("textOutline", TEXT_OUTLINE),
                          json::field<&Effects::written>("written", json::STR).extension());

}  // namespace docx_parse
