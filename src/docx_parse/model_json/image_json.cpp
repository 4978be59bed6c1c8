/*
 * Defines the JSON codecs for a picture and the records only pictures hold. It assembles them,
 * together with the frame records and the shared outline and transform codecs, into the 27-entry
 * picture record. The picture's source goes through a private codec for SharedText. That codec
 * reads a plain JSON string, wraps it, and writes the text back as a plain string. Every codec
 * here is constinit, the private one included, which its constexpr default constructor allows.
 */
#include "docx_parse/model_json/image_json.hpp"

#include "docx_parse/model_json/drawing_paint_json.hpp"
#include "docx_parse/model_json/image_frame_json.hpp"

namespace docx_parse {

namespace json = platform::json;

namespace {

// A picture's source is shared with its media entry; reading makes its own.
struct SharedTextCodec final : json::Codec<SharedText> {
    constexpr SharedTextCodec() = default;
    // Reads into a local string with the plain string codec and only then builds a new SharedText
    // from it, so out is assigned only after that read has passed TDX_TRY_VOID.
    std::expected<void, json::Error> read(json::Source& source, SharedText& out) const override {
        std::string text;
        TDX_TRY_VOID(json::STR.read(source, text));
        out = SharedText(std::move(text));
        return {};
    }
    // Both output paths emit the text's view as an ordinary JSON string, so in the JSON a source
    // looks like any other string field.
    json::Value to_value(const SharedText& text) const override { return json::Value(text.view()); }
    void write(json::TextWriter& writer, const SharedText& text) const override {
        writer.string(text.view());
    }
};
constinit const SharedTextCodec SHARED_TEXT;

}  // namespace

// Used both for padding and for the picture's effectExtent.
constinit const json::RecordCodec<ImagePadding, 4> IMAGE_PADDING =
    json::record<ImagePadding>("ImagePadding", json::field<&ImagePadding::top>("top", json::F64),
                               json::field<&ImagePadding::bottom>("bottom", json::F64),
                               json::field<&ImagePadding::left>("left", json::F64),
                               json::field<&ImagePadding::right>("right", json::F64));

// Crop edges are listed left, top, right, bottom, unlike padding. Each key is bound to its member
// through the member pointer, so the listed order does not decide which key fills which member.
constinit const json::RecordCodec<ImageCrop, 4> IMAGE_CROP =
    json::record<ImageCrop>("ImageCrop", json::field<&ImageCrop::left>("left", json::F64),
                            json::field<&ImageCrop::top>("top", json::F64),
                            json::field<&ImageCrop::right>("right", json::F64),
                            json::field<&ImageCrop::bottom>("bottom", json::F64));

constinit const json::RecordCodec<ImageEffect, 5> IMAGE_EFFECT =
    json::record<ImageEffect>("ImageEffect", json::field<&ImageEffect::kind>("kind", json::STR),
                              json::field<&ImageEffect::amount>("amount", json::F64),
                              json::field<&ImageEffect::threshold>("threshold", json::F64),
                              json::field<&ImageEffect::colors>("colors", json::STR),
                              json::field<&ImageEffect::rawName>("rawName", json::STR));

// Three scalar adjustments sit beside ordered, the effects in sequence. Each of those is an
// IMAGE_EFFECT record whose kind and rawName are strings.
constinit const json::RecordCodec<ImageEffects, 4> IMAGE_EFFECTS = json::record<ImageEffects>(
    "ImageEffects", json::field<&ImageEffects::brightness>("brightness", json::F64),
    json::field<&ImageEffects::contrast>("contrast", json::F64),
    json::field<&ImageEffects::saturation>("saturation", json::F64),
    json::field<&ImageEffects::ordered>("ordered", IMAGE_EFFECT));

using Bounds = ImageRotationBounds;
constinit const json::RecordCodec<Bounds, 4> IMAGE_ROTATION_BOUNDS =
    json::record<Bounds>("ImageRotationBounds", json::field<&Bounds::width>("width", json::F64),
                         json::field<&Bounds::height>("height", json::F64),
                         json::field<&Bounds::offsetX>("offsetX", json::F64),
                         json::field<&Bounds::offsetY>("offsetY", json::F64));

using ImageLink = ImageHyperlink;
constinit const json::RecordCodec<ImageLink, 5> IMAGE_HYPERLINK =
    json::record<ImageLink>("ImageHyperlink", json::field<&ImageLink::href>("href", json::STR),
                            json::field<&ImageLink::tooltip>("tooltip", json::STR),
                            json::field<&ImageLink::target>("target", json::STR),
                            json::field<&ImageLink::history>("history", json::BOOL),
                            json::field<&ImageLink::doc_location>("doc_location", json::STR));

// type here is a plain string member, not a tag field as on inline nodes, so this record does not
// check its value. hlinkHref and hyperlink are separate entries, and the count 27 covers all of
// them.
constinit const json::RecordCodec<Image, 27> IMAGE = json::record<Image>(
    "Image", json::field<&Image::type>("type", json::STR), json::field<&Image::id>("id", json::STR),
    json::field<&Image::name>("name", json::STR), json::field<&Image::rId>("rId", json::STR),
    json::field<&Image::src>("src", SHARED_TEXT),
    json::field<&Image::mimeType>("mimeType", json::STR),
    json::field<&Image::filename>("filename", json::STR),
    json::field<&Image::alt>("alt", json::STR), json::field<&Image::title>("title", json::STR),
    json::field<&Image::size>("size", IMAGE_SIZE),
    json::field<&Image::originalSize>("originalSize", IMAGE_SIZE),
    json::field<&Image::wrap>("wrap", IMAGE_WRAP),
    json::field<&Image::position>("position", IMAGE_POSITION),
    json::field<&Image::transform>("transform", TRANSFORM_2D),
    json::field<&Image::padding>("padding", IMAGE_PADDING),
    json::field<&Image::crop>("crop", IMAGE_CROP),
    json::field<&Image::shapeType>("shapeType", json::STR),
    json::field<&Image::opacity>("opacity", json::F64),
    json::field<&Image::decorative>("decorative", json::BOOL),
    json::field<&Image::layoutInCell>("layoutInCell", json::BOOL),
    json::field<&Image::allowOverlap>("allowOverlap", json::BOOL),
    json::field<&Image::hlinkHref>("hlinkHref", json::STR),
    json::field<&Image::outline>("outline", SHAPE_OUTLINE),
    json::field<&Image::effects>("effects", IMAGE_EFFECTS),
    json::field<&Image::rotationBounds>("rotationBounds", IMAGE_ROTATION_BOUNDS),
    json::field<&Image::hyperlink>("hyperlink", IMAGE_HYPERLINK),
    json::field<&Image::effectExtent>("effectExtent", IMAGE_PADDING));

}  // namespace docx_parse
