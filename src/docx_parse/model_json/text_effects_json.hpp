#pragma once
// The JSON form of a run's Word 2010 text effects: glow, shadow, reflection,
// fill with its gradient stops, and outline. Their colours are texts.

#include "docx_parse/model/text_effects.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<TextGlow, 2> TEXT_GLOW;
extern const platform::json::RecordCodec<TextShadow, 4> TEXT_SHADOW;
extern const platform::json::RecordCodec<TextReflection, 5> TEXT_REFLECTION;
extern const platform::json::RecordCodec<TextGradientStop, 2> TEXT_GRADIENT_STOP;
extern const platform::json::RecordCodec<TextFill, 4> TEXT_FILL;
extern const platform::json::RecordCodec<TextOutline, 4> TEXT_OUTLINE;
extern const platform::json::RecordCodec<TextModernEffects, 6> TEXT_MODERN_EFFECTS;

}  // namespace docx_parse
