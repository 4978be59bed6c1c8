#pragma once
// A picture of the document: where its data comes from, its frame, crop,
// opacity, effects, outline and link. The same record serves DrawingML and
// VML pictures and the picture of a picture fill.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/drawing_frame.hpp"
#include "docx_parse/model/shared_text.hpp"
#include "docx_parse/model/simple_paint.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

// Fractions of the picture cut away on each side.
struct ImageCrop {
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> right;
    std::optional<double> bottom;
    bool operator==(const ImageCrop&) const = default;
};

struct ImageEffect {
    // "brightnessContrast", "blur", "saturation", "grayscale", "biLevel",
    // "duotone", "colorChange", "alpha", "unknown"
    std::optional<std::string> kind;
    std::optional<double> amount;  // as written
    std::optional<double> threshold;  // as written
    std::optional<std::vector<std::string>> colors;
    std::optional<std::string> rawName;
    bool operator==(const ImageEffect&) const = default;
};

struct ImageEffects {
    std::optional<double> brightness;
    std::optional<double> contrast;
    std::optional<double> saturation;
    std::optional<std::vector<ImageEffect>> ordered;  // in the order of the blip's children
    bool operator==(const ImageEffects&) const = default;
};

// The axis-aligned box of the rotated picture, relative to the unrotated one.
struct ImageRotationBounds {
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> offsetX;
    std::optional<double> offsetY;
    bool operator==(const ImageRotationBounds&) const = default;
};

struct ImageHyperlink {
    std::optional<std::string> href;
    std::optional<std::string> tooltip;
    std::optional<std::string> target;  // the target frame
    std::optional<bool> history;
    std::optional<std::string> doc_location;  // the one snake-case key of the model
    bool operator==(const ImageHyperlink&) const = default;
};

struct Image {
    std::string type = "image";
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::string rId;                // empty when the picture has no data relationship
    std::optional<SharedText> src;  // the media entry's data URL, shared with it
    std::optional<std::string> mimeType;
    std::optional<std::string> filename;
    std::optional<std::string> alt;
    std::optional<std::string> title;
    ImageSize size;
    std::optional<ImageSize> originalSize;
    ImageWrap wrap;
    platform::Boxed<ImagePosition> position;
    std::optional<Transform2D> transform;
    platform::Boxed<ImagePadding> padding;
    platform::Boxed<ImageCrop> crop;
    std::optional<std::string> shapeType;
    std::optional<double> opacity;
    std::optional<bool> decorative;
    std::optional<bool> layoutInCell;
    std::optional<bool> allowOverlap;
    std::optional<std::string> hlinkHref;
    platform::Boxed<ShapeOutline> outline;
    platform::Boxed<ImageEffects> effects;
    platform::Boxed<ImageRotationBounds> rotationBounds;
    platform::Boxed<ImageHyperlink> hyperlink;
    platform::Boxed<ImagePadding> effectExtent;

    bool operator==(const Image&) const = default;
};

// The picture a picture fill starts from: that relationship, inline, 0 × 0,
// nothing else known.
inline Image new_picture_image(std::string_view relationship_id) {
    Image image;
    image.rId = std::string(relationship_id);
    return image;
}

}  // namespace docx_parse
