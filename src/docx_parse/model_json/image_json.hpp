#pragma once
// The JSON form of a picture and the records only pictures hold: padding,
// crop, effects, rotation bounds and hyperlink.

#include "docx_parse/model/image.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<ImagePadding, 4> IMAGE_PADDING;
extern const platform::json::RecordCodec<ImageCrop, 4> IMAGE_CROP;
extern const platform::json::RecordCodec<ImageEffect, 5> IMAGE_EFFECT;
extern const platform::json::RecordCodec<ImageEffects, 4> IMAGE_EFFECTS;
extern const platform::json::RecordCodec<ImageRotationBounds, 4> IMAGE_ROTATION_BOUNDS;
extern const platform::json::RecordCodec<ImageHyperlink, 5> IMAGE_HYPERLINK;
extern const platform::json::RecordCodec<Image, 27> IMAGE;

}  // namespace docx_parse
